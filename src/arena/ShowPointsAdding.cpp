/*
 * Floats score labels over the player's slime and keep them apart. A label does nothing until one
 * of the two show calls gives it a text; from then on each update ages it, projects the slime or
 * its name tag onto the canvas and writes a fresh position. PointsColumn works in the late update,
 * after those positions are set, and raises or removes labels that would collide. Its shifts are
 * not stored, so the stack is worked out anew each frame from where the labels want to be.
 */
#include "arena/ShowPointsAdding.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"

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

// The value is already a percentage and is only rounded: 0.123 shows as "+0.12%".
void ShowPointsAdding::ShowPercentage(float v) { show(fmt::format("+{:.2f}%", v)); }

void ShowPointsAdding::show(std::string text) {
    if (auto* label = PointText.get()) label->text = std::move(text);
    if (auto* player = slimeCharacter::Player.get()) {
        playerTransform = &player->object();
        tag_ = player->object().GetComponentInChildren<platform::WorldText>();
    }
    // A nonzero Xoffset replaces the authored x with a random one between its negative and itself;
    // at zero the authored x stays.
    if (Xoffset != 0) Offset.x = engine().random().Range(-Xoffset, Xoffset);
    shown_ = true;
    // Showing again restarts the animation, and placing at once spares the label a first frame at
    // its template position.
    age_ = 0;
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

float ShowPointsAdding::halfHeight() const {
    const auto* label = PointText.get();
    return label ? label->fontSize * 0.6f : 0.f;
}

void ShowPointsAdding::place() {
    auto* camera = platform::Camera::main(engine());
    auto* slime = playerTransform.get();
    auto* rect = object().GetComponent<platform::UiRect>();
    // If a piece is missing, the label stays where it was but still ages, so it is removed on
    // time.
    if (!camera || !slime || !rect) return;
    // A lifetime of zero counts as finished, which avoids dividing by it.
    const float t = lifetime > 0 ? std::clamp(age_ / lifetime, 0.f, 1.f) : 1.f;
    // The offset is measured in slime sizes, so that the label floats beside a big slime too.
    const float size = std::max(1.f, slime->transform().localScale().x);
    auto* canvas = rect->canvas();
    if (!canvas) return;
    const platform::WorldText* tag = tag_.get();
    platform::Vec2 at;
    if (tag && tag->enabled() && tag->object().activeInHierarchy()) {
        // Just above the name tag, which is drawn at a fixed size whatever the slime's.
        const platform::Vec3 v =
            camera->WorldToViewportPoint(tag->worldPosition() + platform::Vec3(Offset.x * size, 0, 0));
        // Stacks the tag's half height, a gap of 6 and the label's half height. With both fonts at
        // 40 and a padding of 4 that is 28 + 6 + 24 = 58 units above the tag's centre. Only the
        // offset's x is used in this case.
        const float tagHalf = tag->fontSize * 0.6f + tag->platePadding;
        at = platform::Vec2(v.x, v.y) * canvas->size() + platform::Vec2(0, tagHalf + 6 + halfHeight());
    } else {
        const platform::Vec3 v = camera->WorldToViewportPoint(slime->transform().position() + Offset * size);
        at = platform::Vec2(v.x, v.y) * canvas->size();
    }
    // The rise is in canvas units, so it looks the same for any slime size. At t = 0.75 the label
    // has risen three quarters of the way and its alpha is 0.5.
    rect->setCanvasPosition(at + platform::Vec2(0, riseUnits * t));
    // Fades out over the second half of its life.
    if (auto* label = PointText.get()) label->color.a = std::clamp(2.f * (1.f - t), 0.f, 1.f);
}

const platform::ClassInfo& PointsColumn::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<PointsColumn>("PointsColumn", &platform::Behaviour::StaticClass())
            .Field("gap", &PointsColumn::gap)
            .Field("safeMargin", &PointsColumn::safeMargin)
            .Build();
    return info;
}

void PointsColumn::OnLateUpdate() {
    // Both lists are refilled on each call; their raw pointers and boxes are meant for this pass
    // only, and keeping the vectors as members saves allocations.
    labels_.clear();
    for (const auto& child : object().children())
        if (child && child->activeInHierarchy())
            if (auto* label = child->GetComponent<ShowPointsAdding>(); label && label->shown())
                labels_.push_back(label);
    if (labels_.empty()) return;
    panels_.clear();
    for (const auto& ref : keepClear) {
        platform::SceneObject* panel = ref.get();
        const auto* rect = panel && panel->activeInHierarchy() ? panel->GetComponent<platform::UiRect>() : nullptr;
        if (rect) panels_.push_back(rect->canvasBounds());
    }
    // Newest first: it keeps its place, and each older label stands on the one below.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const ShowPointsAdding* a, const ShowPointsAdding* b) { return a->age() < b->age(); });
    // Low enough that the newest label is not pushed. With two labels wanting y = 300, half
    // heights of 24 and a gap of 6, the first stays at 300 and ends at 324, and the second moves
    // to 354.
    float below = -1e9f;
    for (ShowPointsAdding* label : labels_) {
        auto* rect = label->object().GetComponent<platform::UiRect>();
        auto* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) continue;
        const platform::Vec2 at = rect->canvasPosition();
        const float half = label->halfHeight();
        const float y = std::max(at.y, below + gap + half);
        // The ink of "+123" or "+0.12%", a little generously.
        const auto* text = label->PointText.get();
        // Counts 0.7 of the font size per character: "+123" at size 40 is taken as 112 wide, 56 to
        // each side.
        const float halfWidth = text ? 0.35f * text->fontSize * static_cast<float>(text->text.size()) : 0.f;
        const platform::UiBox box{{at.x - halfWidth, y - half}, {at.x + halfWidth, y + half}};
        const bool clashes = box.max.y > canvas->size().y - safeMargin ||
                             std::any_of(panels_.begin(), panels_.end(), [&](const platform::UiBox& p) {
                                 // The gap widens the panel only vertically; sideways, boxes that
                                 // merely touch do not clash.
                                 return box.min.x < p.max.x && p.min.x < box.max.x && box.min.y < p.max.y + gap &&
                                        p.min.y < box.max.y + gap;
                             });
        if (clashes) {
            engine().Destroy(&label->object());
            // Skipping the update of the column's top lets the next older label try the freed
            // space.
            continue;
        }
        rect->setCanvasPosition({at.x, y});
        below = y + half;
    }
}

}  // namespace game
