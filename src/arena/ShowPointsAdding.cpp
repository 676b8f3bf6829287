/*
 * A public call formats the text and hands it to show, which picks the slime, draws the sideways
 * offset and restarts the age. From then on OnUpdate advances the age and place derives position
 * and opacity from it, until the lifetime is reached and the object is destroyed. Before the first
 * show, updates do nothing.
 */
#include "arena/ShowPointsAdding.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "arena/slimeCharacter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace game {

const platform::ClassInfo& ShowPointsAdding::StaticClass() {
    using C = ShowPointsAdding;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("ShowPointsAdding", &platform::Behaviour::StaticClass())
            .Field("PointValue", &C::PointValue)
            .Field("PointText", &C::PointText)
            .Field("Offset", &C::Offset)
            .Field("playerTransform", &C::playerTransform)
            .Field("Xoffset", &C::Xoffset)
            .Field("riseUnits", &C::riseUnits)
            .Field("lifetime", &C::lifetime)
            .Computed("age", [](const C& s) { return s.age(); })
            .Build();
    return info;
}

void ShowPointsAdding::ShowPoint(int Point) { show(fmt::format("+{}", Point)); }

// The value is already in percent and is not scaled: 0.12 reads "+0.12%".
void ShowPointsAdding::ShowPercentage(float v) { show(fmt::format("+{:.2f}%", v)); }

void ShowPointsAdding::show(std::string text) {
    if (auto* label = PointText.get()) label->text = std::move(text);
    if (auto* player = slimeCharacter::Player.get()) playerTransform = &player->object();
    // Drawn once per show, so the label keeps its sideways shift instead of jittering each frame.
    if (Xoffset != 0) Offset.x = engine().random().Range(-Xoffset, Xoffset);
    shown_ = true;
    age_ = 0;
    // Placed right away, so the label does not wait for the next update to reach the slime.
    place();
}

void ShowPointsAdding::OnUpdate() {
    if (!shown_) return;
    age_ += engine().time().deltaTime;
    if (age_ >= lifetime) {
        engine().Destroy(&object());
        return;
    }
    place();
}

void ShowPointsAdding::place() {
    auto* camera = platform::Camera::main();
    auto* slime = playerTransform.get();
    auto* rect = object().GetComponent<platform::UiRect>();
    // If the slime is gone the label stays where it was, but its age still runs and OnUpdate
    // removes it.
    if (!camera || !slime || !rect) return;
    const float t = lifetime > 0 ? std::clamp(age_ / lifetime, 0.f, 1.f) : 1.f;
    // The offset is measured in slime sizes, so that the label floats above a big slime too
    // instead of sinking into it.
    const float size = std::max(1.f, slime->transform().localScale().x);
    // At scale 3 an offset of one unit up becomes three; scales below 1 count as 1.
    const platform::Vec3 v = camera->WorldToViewportPoint(slime->transform().position() + Offset * size);
    if (auto* canvas = rect->canvas())
        rect->setCanvasPosition(platform::Vec2(v.x, v.y) * canvas->size() + platform::Vec2(0, riseUnits * t));
    // Fades out over the second half of its life.
    if (auto* label = PointText.get()) label->color.a = std::clamp(2.f * (1.f - t), 0.f, 1.f);
}

}  // namespace game
