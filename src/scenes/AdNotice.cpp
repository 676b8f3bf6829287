/*
 * Builds a notice that drifts to a new height, fades out and removes itself. AdNoticePrefab takes
 * the text and timings from the content and returns a prefab whose build function creates a canvas
 * with a box and a label, then starts two tweens. One moves the box and destroys the canvas when
 * it completes; the other fades box and label near the end.
 */
#include "scenes/AdNotice.h"

#include "scenes/SceneKit.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
// Above the screens that offer videos and their panels.
constexpr int kNoticeSortOrder = 50;
}  // namespace

platform::Prefab AdNoticePrefab(const Content& content) {
    // The values are copied here and captured by value, so build does not need the content object
    // to be alive when it runs.
    const std::string message = content.texts.noAdNotice;
    const float seconds = content.tunables.AdNotice.seconds;
    const float rise = content.tunables.AdNotice.rise;
    platform::Prefab prefab;
    prefab.name = "AdNotice";
    prefab.build = [message, seconds, rise](platform::Engine& engine,
                                            platform::SceneObject*) -> platform::SceneObject& {
        auto& canvas = MakeCanvas(engine, "AdNotice", kNoticeSortOrder);
        auto& box = MakeImage(engine, canvas, "Notice", {0.5f, 0.5f}, {0, 0}, {860, 150}, "rounded",
                              platform::Color(0.08f, 0.08f, 0.12f, 0.85f));
        auto& label = MakeLabel(engine, box.object(), "Text", {0.5f, 0.5f}, {0, 0}, {820, 150}, message, 50);
        // Real time: the notice may come up while the game is slowed for an offer.
        platform::Ref<platform::SceneObject> root = &canvas;
        auto* rect = box.object().GetComponent<platform::UiRect>();
        platform::Ref<platform::UiRect> rectRef = rect;
        engine.tweens()
            .Float(
                [rectRef] {
                    auto* r = rectRef.get();
                    return r ? r->anchoredPosition().y : 0.f;
                },
                [rectRef](float y) {
                    if (auto* r = rectRef.get()) r->setAnchoredPosition({r->anchoredPosition().x, y});
                },
                rise, seconds)
            .SetTarget(&box.object())
            .SetUnscaled()
            .OnComplete([root, owner = &engine] {
                // The notice goes with its canvas, so the root is what gets destroyed. The engine
                // is held as a plain pointer and must outlive this tween.
                if (auto* r = root.get()) owner->Destroy(r);
            });
        platform::Ref<platform::Text> labelRef = &label;
        platform::Ref<platform::Image> boxRef = &box;
        // The fade waits out the first 60 percent and fills the remaining 40, ending together with
        // the move: with seconds at 2 it starts at 1.2 and lasts 0.8.
        engine.tweens()
            .Float([] { return 1.f; },
                   [labelRef, boxRef](float a) {
                       if (auto* l = labelRef.get()) l->color.a = a;
                       // The box starts at an alpha of 0.85, so its fade is scaled to begin there
                       // without a jump; at a = 0.5 the label has 0.5 and the box 0.425.
                       if (auto* b = boxRef.get()) b->color.a = 0.85f * a;
                   },
                   0.f, seconds * 0.4f)
            .SetDelay(seconds * 0.6f)
            .SetTarget(&box.object())
            .SetUnscaled();
        return canvas;
    };
    return prefab;
}

}  // namespace game
