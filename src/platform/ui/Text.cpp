/*
 * Describes Text, WorldText and Shadow to the class system and keeps WorldText in its list of
 * active labels. Each StaticClass builds its description on the first call, linked to that of its
 * base class, and returns the same object from then on. A WorldText joins or leaves the list as
 * its active state changes, and its destructor takes out one that is still listed.
 */
#include "platform/ui/Text.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

#include "platform/SceneObject.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/WorldText.h"

namespace platform {

const ClassInfo& Text::StaticClass() {
    static const ClassInfo info = ClassBuilder<Text>("Text", &Graphic::StaticClass())
                                      .Field("text", &Text::text)
                                      .Field("fontSize", &Text::fontSize)
                                      .Field("alignment", &Text::alignment)
                                      .Field("bold", &Text::bold)
                                      .Field("outline", &Text::outline)
                                      .Build();
    return info;
}

const ClassInfo& WorldText::StaticClass() {
    static const ClassInfo info = ClassBuilder<WorldText>("WorldText", &Component::StaticClass())
                                      .Field("text", &WorldText::text)
                                      .Field("color", &WorldText::color)
                                      .Field("fontSize", &WorldText::fontSize)
                                      .Field("offset", &WorldText::offset)
                                      .Computed("worldPosition", [](const WorldText& w) { return w.worldPosition(); })
                                      .Build();
    return info;
}

// The offset is added along world axes, so turning or scaling the object does not affect it:
// position (2, 0, 5) with offset (0, 1.5, 0) gives (2, 1.5, 5).
Vec3 WorldText::worldPosition() const { return transform().position() + offset; }

WorldText::~WorldText() {
    // A slot of npos means the label is not listed. Without this removal the list would keep a
    // pointer to a destroyed label.
    if (activeSlot_ != ActiveList<WorldText>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void WorldText::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}

const ClassInfo& Shadow::StaticClass() {
    static const ClassInfo info = ClassBuilder<Shadow>("Shadow", &Component::StaticClass())
                                      .Field("effectColor", &Shadow::effectColor)
                                      .Field("effectDistance", &Shadow::effectDistance)
                                      .Build();
    return info;
}

}  // namespace platform
