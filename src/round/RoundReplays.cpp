/*
 * Offers a replay on the result panel and starts it on a press. OnLateUpdate derives the button's
 * visibility and place from Next and Retry, while Watch asks the RoundReplays service to play. The
 * button's interactable flag works as a latch: a success and a refusal both clear it, and a
 * cleared flag makes further presses return false at once.
 */
#include "round/RoundReplays.h"

#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "round/GameManagerScript.h"

namespace game {

const platform::ClassInfo& WatchReplayButton::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<WatchReplayButton>("WatchReplayButton", &platform::Behaviour::StaticClass())
            .Field("button", &WatchReplayButton::button)
            .Field("next", &WatchReplayButton::next)
            .Field("retry", &WatchReplayButton::retry)
            .Field("caption", &WatchReplayButton::caption)
            .Field("unavailableCaption", &WatchReplayButton::unavailableCaption)
            .Field("besideNext", &WatchReplayButton::besideNext)
            .Field("aboveRetry", &WatchReplayButton::aboveRetry)
            .Build();
    return info;
}

void WatchReplayButton::OnLateUpdate() {
    auto* own = button.get();
    if (!own) return;
    auto shown = [](const platform::Ref<platform::Button>& b) { return b && b->object().activeInHierarchy(); };
    const bool show = shown(next) || shown(retry);
    if (own->object().activeSelf() != show) own->object().SetActive(show);
    if (auto* rect = show ? object().GetComponent<platform::UiRect>() : nullptr) {
        // Next takes precedence when both buttons are showing.
        const platform::Vec2 at = shown(next) ? besideNext : aboveRetry;
        if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
    }
}

bool WatchReplayButton::Watch() {
    auto* own = button.get();
    if (own && !own->interactable) return false;
    // This text stands when no service is registered; otherwise the service can replace it through
    // the pointer.
    std::string why = "this run keeps no replays";
    auto* replays = engine().services().Get<RoundReplays>();
    // A visible Next marks a won round. It is read before the replay and ContinueBtn get a chance
    // to change the panel.
    const bool won = next && next->object().activeInHierarchy();
    if (replays && replays->Watch(&why)) {
        if (own) own->interactable = false;
        // The level is banked only after the replay has been accepted, so a refusal leaves Next to
        // do it as usual.
        if (won)
            if (auto* results = GameManagerScript::i.get()) results->ContinueBtn();
        return true;
    }
    platform::log::Line("Watch replay: " + why);
    engine().activity().Add("replay.unavailable", {{"reason", why}});
    if (auto* label = caption.get()) label->text = unavailableCaption;
    if (own) own->interactable = false;
    return false;
}

}  // namespace game
