#include "round/ArrowNames.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRect.h"

namespace game {

const platform::ClassInfo& ArrowNames::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ArrowNames>("ArrowNames", &platform::Behaviour::StaticClass())
            .Field("safeMargin", &ArrowNames::safeMargin)
            .Field("gap", &ArrowNames::gap)
            .Build();
    return info;
}

void ArrowNames::OnLateUpdate() {
    using platform::UiBox;
    using platform::Vec2;
    auto overlaps = [&](const UiBox& a, const UiBox& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y + gap && b.min.y < a.max.y + gap;
    };
    std::vector<UiBox>& panels = panels_;
    panels.clear();
    for (const auto& ref : keepClear) {
        platform::SceneObject* panel = ref.get();
        const auto* rect = panel && panel->activeInHierarchy() ? panel->GetComponent<platform::UiRect>() : nullptr;
        if (rect) panels.push_back(rect->canvasBounds());
    }
    // The arrows hang under this object, which nothing here moves: its layout is worked out
    // once, and each arrow's from it.
    const platform::UiLayout above = platform::LayoutOf(object());
    // Arrows first: one that meets a panel slides down past it, keeping its side of the screen.
    if (!panels.empty())
        for (const auto& arrow : object().children()) {
            if (!arrow->activeInHierarchy()) continue;
            const auto* image = arrow->GetComponent<platform::RawImage>();
            auto* rect = image && image->enabled() ? arrow->GetComponent<platform::UiRect>() : nullptr;
            if (!rect) continue;
            platform::UiLayout own = rect->layoutIn(above);
            UiBox box = own.CanvasBounds();
            for (std::size_t tries = 0; tries < panels.size(); ++tries) {
                auto hit = std::find_if(panels.begin(), panels.end(), [&](const UiBox& p) { return overlaps(box, p); });
                if (hit == panels.end()) break;
                const float down = box.max.y - (hit->min.y - gap);
                box = UiBox{box.min - Vec2(0, down), box.max - Vec2(0, down)};
                rect->setCanvasPosition(own.ToCanvas({0, 0}) - Vec2(0, down), above, own);
                own = rect->layoutIn(above);
            }
        }

    std::vector<Name>& names = names_;
    names.clear();
    platform::Canvas* canvas = nullptr;
    for (const auto& arrow : object().children()) {
        if (!arrow->activeInHierarchy()) continue;
        const auto* image = arrow->GetComponent<platform::RawImage>();
        if (!image || !image->enabled()) continue;
        platform::SceneObject* label = arrow->child(0);
        auto* rect = label && label->activeInHierarchy() ? label->GetComponent<platform::UiRect>() : nullptr;
        if (!rect) continue;
        // Each arrow stays where it is from here on, so its layout stands for the name's parent.
        const platform::UiLayout arrowLayout = platform::ChildLayout(above, *arrow);
        const platform::UiLayout layout = rect->layoutIn(arrowLayout);
        canvas = layout.canvas;
        names.push_back({rect, layout.CanvasBounds(), layout.ToCanvas({0, 0}), arrowLayout, layout});
    }
    if (!canvas || names.empty()) return;
    const Vec2 size = canvas->size();
    const UiBox safe{{safeMargin, safeMargin}, size - safeMargin};

    auto clamp = [&](UiBox b) {
        Vec2 shift(0);
        if (b.min.x < safe.min.x) shift.x = safe.min.x - b.min.x;
        if (b.max.x > safe.max.x) shift.x = safe.max.x - b.max.x;
        if (b.min.y < safe.min.y) shift.y = safe.min.y - b.min.y;
        if (b.max.y > safe.max.y) shift.y = safe.max.y - b.max.y;
        return UiBox{b.min + shift, b.max + shift};
    };

    // Top to bottom: a name that would sit on one already placed moves just below it, or
    // above it when below would leave the screen.
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) { return a.box.max.y > b.box.max.y; });
    std::vector<UiBox>& placed = placed_;  // a name meets the HUD as it meets another name
    placed.assign(panels.begin(), panels.end());
    for (Name& n : names) {
        UiBox b = clamp(n.box);
        for (int tries = 0; tries < static_cast<int>(placed.size()) * 2 + 1; ++tries) {
            auto hit = std::find_if(placed.begin(), placed.end(), [&](const UiBox& p) { return overlaps(b, p); });
            if (hit == placed.end()) break;
            const float h = b.size().y;
            UiBox below{{b.min.x, hit->min.y - gap - h}, {b.max.x, hit->min.y - gap}};
            UiBox above{{b.min.x, hit->max.y + gap}, {b.max.x, hit->max.y + gap + h}};
            b = below.min.y >= safe.min.y ? below : clamp(above);
        }
        placed.push_back(b);
        // Each name moves only itself, so where it stood is still where it was laid out.
        n.rect->setCanvasPosition(n.at + (b.center() - n.box.center()), n.parent, n.own);
    }
}

}  // namespace game
