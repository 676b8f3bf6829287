#include "round/HalftimeTimer.h"

#include <string>

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Text.h"

namespace game {

const platform::ClassInfo& HalftimeTimer::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<HalftimeTimer>("HalftimeTimer", &platform::Behaviour::StaticClass())
            .Field("timerTxt", &HalftimeTimer::timerTxt)
            .Field("halftimePanel", &HalftimeTimer::halftimePanel)
            .Build();
    return info;
}

void HalftimeTimer::OnStart() { StartSequence(countDown()); }

platform::Sequence HalftimeTimer::countDown() {
    for (int n = kCountFrom;; --n) {
        if (auto* label = timerTxt.get()) label->text = std::to_string(n);
        if (n == 0) break;
        co_await platform::WaitSeconds(1.f);
    }
    // A round that ended during the countdown (the player was eaten) gets no offer: it would
    // freeze the result screen and grow a slime that is gone.
    const slimeCharacter* player = slimeCharacter::Player.get();
    if (player && !player->IsGameOver)
        if (auto* panel = halftimePanel.get()) panel->SetActive(true);
    object().SetActive(false);
}

}  // namespace game
