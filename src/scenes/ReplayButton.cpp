/*
 * Builds a replay button inside the given panel, hidden at first, and hands a component on its
 * holder the two neighbouring buttons, the captions and the two positions it works with; clicks go
 * to that component's Watch.
 */
#include "scenes/ReplayButton.h"

#include "scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "round/RoundReplays.h"

namespace game {

void BuildWatchReplayButton(platform::Engine& engine, const Content& content, platform::SceneObject& panel,
                            platform::Button& next, platform::Button& retry) {
    const platform::Vec2 bottom{0.5f, 0}, centre{0.5f, 0.5f};
    // Beside the unlock offer's "No thanks" on a win, clear of the skin bar and the leaderboard;
    // above Retry on a loss.
    auto& holder = MakeUi(engine, panel, "WatchReplay", bottom, {-345, 350}, {270, 100});
    auto& watch = MakeButton(engine, holder, "WatchReplayButton", centre, {0, 0}, {270, 100},
                             content.texts.labels.watchReplay, platform::Color::Hex(0x4a7bd0));
    auto* offer = holder.AddComponent<WatchReplayButton>();
    offer->button = &watch;
    offer->next = &next;
    offer->retry = &retry;
    offer->caption = watch.object().GetComponentInChildren<platform::Text>();
    if (auto* label = offer->caption.get()) label->fontSize = 34;
    offer->unavailableCaption = content.texts.labels.replayUnavailable;
    // Same offset as the holder's starting position above, so change the two together.
    offer->besideNext = {-345, 350};
    offer->aboveRetry = {0, 330};
    platform::Ref<WatchReplayButton> ref = offer;
    // Captures a Ref, not the raw pointer, so a click does nothing once the component is gone.
    watch.onClick.AddListener([ref] {
        if (auto* o = ref.get()) o->Watch();
    });
    // Hides only the button; the holder carrying the component is not switched off here.
    watch.object().SetActive(false);
}

}  // namespace game
