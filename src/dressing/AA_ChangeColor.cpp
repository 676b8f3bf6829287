/*
 * Keeps a renderer's shared material in step with an index into a list. NextColor only moves the
 * index; the next OnUpdate sees the difference and swaps the material.
 */
#include "dressing/AA_ChangeColor.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/render/Renderer.h"

namespace game {

const platform::ClassInfo& AA_ChangeColor::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AA_ChangeColor>("AA_ChangeColor", &platform::Behaviour::StaticClass())
            .Field("x", &AA_ChangeColor::x)
            .Method("NextColor", &AA_ChangeColor::NextColor)
            .Build();
    return info;
}

void AA_ChangeColor::OnStart() {
    x = 0;
    rend = object().GetComponent<platform::Renderer>();
    if (auto* r = rend.get()) {
        r->setEnabled(true);
        if (!material.empty()) r->setSharedMaterial(material[0]);
    }
}

void AA_ChangeColor::OnUpdate() {
    auto* r = rend.get();
    // x is a public field, so it is checked against the list before indexing. Comparing first
    // avoids setting the same material every frame.
    if (r && x >= 0 && x < static_cast<int>(material.size()) &&
        r->sharedMaterial() != material[static_cast<std::size_t>(x)])
        r->setSharedMaterial(material[static_cast<std::size_t>(x)]);
}

void AA_ChangeColor::NextColor() {
    // A shorter list wraps at its own end instead of stepping past it.
    const int count = std::min(kMaxColors, static_cast<int>(material.size()));
    // With 3 materials x runs 0, 1, 2, 0; an empty list gives 0.
    x = (count > 0 && x + 1 < count) ? x + 1 : 0;
}

}  // namespace game
