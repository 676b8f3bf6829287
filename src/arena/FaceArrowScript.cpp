#include "arena/FaceArrowScript.h"

#include <algorithm>
#include <cmath>

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRect.h"

namespace game {

const platform::ClassInfo& FaceArrowScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<FaceArrowScript>("FaceArrowScript", &platform::Behaviour::StaticClass())
            .Field("rendere", &FaceArrowScript::rendere)
            .Field("NameTextObj", &FaceArrowScript::NameTextObj)
            .Field("stopRender", &FaceArrowScript::stopRender)
            .Field("edgeMargin", &FaceArrowScript::edgeMargin)
            .Build();
    return info;
}

void FaceArrowScript::OnStart() {
    enemy = &object();
    platform::SceneObject* guide = engine().Find("EnemyLocationGuid");
    if (guide && arrowTemplate) {
        auto& copy = engine().Instantiate(arrowTemplate, guide);
        rendere = copy.GetComponent<platform::RawImage>();
    }
    stopRender = false;
    if (auto* image = rendere.get()) {
        image->object().SetActive(true);
        image->setEnabled(true);
        NameTextObj = image->object().child(0);
        // The template's distance between arrow and name is kept wherever the arrow turns.
        if (auto* name = NameTextObj.get())
            if (auto* rect = name->GetComponent<platform::UiRect>()) nameGap_ = glm::length(rect->anchoredPosition());
    }
    // The slime may have started before this arrow made its copy; give the copy its name now.
    if (auto* slime = object().GetComponent<slimeCharacter>(); slime && !slime->PlayerName.empty())
        if (auto* name = NameTextObj.get())
            if (auto* label = name->GetComponent<platform::Text>()) {
                label->text = slime->PlayerName;
                label->color = slime->currentSlimeColor;
                changeArrowColor(slime->currentSlimeColor);
            }
}

void FaceArrowScript::OnUpdate() {
    if (!stopRender) PositionArrow();
}

void FaceArrowScript::hide() {
    stopRender = true;
    ActiveNameObj(false);
    if (auto* image = rendere.get()) image->object().SetActive(false);
}

void FaceArrowScript::OnDisable() { hide(); }
void FaceArrowScript::OnDestroy() { hide(); }

void FaceArrowScript::changeArrowColor(platform::Color c) {
    if (auto* image = rendere.get()) image->color = c;
}

void FaceArrowScript::ActiveNameObj(bool enable) {
    if (auto* name = NameTextObj.get()) name->SetActive(enable);
}

void FaceArrowScript::PositionArrow() {
    auto* image = rendere.get();
    auto* camera = platform::Camera::main(engine());
    if (!image || !camera) return;
    const platform::Vec3 v = camera->WorldToViewportPoint(transform().position());
    const bool behind = v.z < camera->nearClipPlane;
    const bool onScreen = v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    // Once the round is decided the arrows would only clutter the result screen; an eaten
    // player's slime is gone altogether, and that decides the round too.
    const slimeCharacter* player = slimeCharacter::Player.get();
    if (player) playerSeen_ = true;
    const bool roundOver = player ? player->IsGameOver : playerSeen_;
    const bool show = !behind && !onScreen && !roundOver;
    // Switched only when it changes: each switch of the name runs its activation hooks.
    image->setEnabled(show);
    ActiveNameObj(show);
    if (!show) return;
    const float a = std::atan2(v.x - 0.5f, v.y - 0.5f);
    image->transform().setLocalEulerAngles({0, 0, -a * 57.29578f});
    // The point where the direction meets the ellipse inscribed in the screen, pulled in by
    // the arrow's own size so that its head never leaves the screen.
    if (auto* rect = image->object().GetComponent<platform::UiRect>()) {
        // The arrow and then its name are moved and measured several times; the layouts above
        // them stay as they are meanwhile, so each is worked out once.
        const platform::SceneObject* up = image->object().parent();
        const platform::UiLayout above = up ? platform::LayoutOf(*up) : platform::UiLayout{};
        const platform::UiLayout layout = rect->layoutIn(above);
        if (auto* canvas = layout.canvas) {
            const platform::Vec2 size = canvas->size();
            const platform::Vec2 inset = (layout.rect.size() * 0.75f + edgeMargin) / size;
            const platform::Vec2 radius = platform::Vec2(0.5f) - inset;
            const platform::Vec2 viewport(0.5f + radius.x * std::sin(a), 0.5f + radius.y * std::cos(a));
            rect->setCanvasPosition(viewport * size, above, layout);
            const platform::UiLayout placed = rect->layoutIn(above);
            placeName(a, placed, size);
        }
    }
}

void FaceArrowScript::placeName(float a, const platform::UiLayout& arrow, platform::Vec2 canvasSize) {
    auto* name = NameTextObj.get();
    auto* rect = name ? name->GetComponent<platform::UiRect>() : nullptr;
    if (!rect) return;
    // The arrow's layout stands for the name's parent only while the name hangs under it.
    const platform::RawImage* image = rendere.get();
    const bool underArrow = image && name->parent() == &image->object();
    // The name turns with the arrow; undo that so it always reads level, and keep it just
    // inside the screen next to the arrow instead of half off the edge or upside down.
    name->transform().setLocalEulerAngles({0, 0, a * 57.29578f});
    const platform::Vec2 inward(-std::sin(a), -std::cos(a));
    const platform::UiLayout own = underArrow ? rect->layoutIn(arrow) : rect->layout();
    const platform::Vec2 box = own.rect.size();
    float halfWidth = box.x / 2;
    if (auto* label = name->GetComponent<platform::Text>())
        halfWidth = std::min(halfWidth, 0.3f * label->fontSize * static_cast<float>(label->text.size()) + 8.f);
    const float reach = nameGap_ + std::abs(inward.x) * halfWidth + std::abs(inward.y) * box.y / 2;
    platform::Vec2 at = arrow.ToCanvas({0, 0}) + inward * reach;
    at.x = std::clamp(at.x, halfWidth, std::max(halfWidth, canvasSize.x - halfWidth));
    at.y = std::clamp(at.y, box.y / 2, std::max(box.y / 2, canvasSize.y - box.y / 2));
    if (underArrow)
        rect->setCanvasPosition(at, arrow, own);
    else
        rect->setCanvasPosition(at);
}

}  // namespace game
