#include "economy/DailyRewardManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "economy/DailyRewardItemScript.h"
#include "economy/HomePopups.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "round/StarSystem.h"

namespace game {

platform::EngineSlot<DailyRewardManager> DailyRewardManager::Instance;

namespace {}

const platform::ClassInfo& DailyRewardManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<DailyRewardManager>("DailyRewardManager", &platform::Behaviour::StaticClass())
            .Field("panelGO", &DailyRewardManager::panelGO)
            .Field("chestButton", &DailyRewardManager::chestButton)
            .Field("lastChestOpen", &DailyRewardManager::lastChestOpen)
            .Field("msToWait", &DailyRewardManager::msToWait)
            .Field("timerTxt", &DailyRewardManager::timerTxt)
            .Field("starSystem", &DailyRewardManager::starSystem)
            .Method("ChectClick", &DailyRewardManager::ChectClick)
            .Method("UpdateStars", &DailyRewardManager::UpdateStars)
            .Build();
    return info;
}

void DailyRewardManager::OnCreate() { Instance.Claim(this); }

float DailyRewardManager::remainingSeconds() const {
    // Unsigned on purpose: an opening stored in the future (the clock moved back) gives a huge
    // difference, so the chest counts as ready rather than locking for ever.
    const std::uint64_t elapsedMs =
        (engine().clock().NowTicks() - lastChestOpen) / platform::WallClock::kTicksPerMillisecond;
    // In double: a day in milliseconds is past float's exact range.
    return static_cast<float>((static_cast<double>(msToWait) - static_cast<double>(elapsedMs)) / 1000.0);
}

bool DailyRewardManager::IsChestReady() {
    const bool ready = remainingSeconds() < 0;
    if (ready)
        if (auto* label = timerTxt.get()) label->text = ContentOf(engine()).texts.rewards.ChestReady;
    return ready;
}

void DailyRewardManager::OnStart() {
    lastChestOpen = ReadLastChestOpen(PrefsOf(engine()));
    // The button starts closed whatever state the scene was built or left in: the per-frame
    // step opens it once the wait has passed (at its first run when it already has), and until
    // then counts down. A chest claimed before a round must stay shut after it.
    if (auto* chest = chestButton.get()) chest->interactable = false;
    if (!IsChestReady()) {
        if (auto* panel = panelGO.get()) panel->SetActive(false);
    } else if (Read(PrefsOf(engine()), SaveKeys::FirstGamePlayed) != 0) {
        if (auto* panel = panelGO.get()) {
            panel->SetActive(true);
            HomePopups::Opened(engine(), *panel);
        }
    }
    refreshRow();
}

void DailyRewardManager::OnEnable() {
    if (started()) refreshRow();
}

int DailyRewardManager::latestDay() const {
    const int last = static_cast<int>(items.size()) - 1;
    return std::clamp(Read(PrefsOf(engine()), SaveKeys::LatestDailyUnlock), -1, last);
}

void DailyRewardManager::refreshRow() {
    for (auto& item : items)
        if (item) item->SetWhiteColor();
    const int b = latestDay();
    const auto next = static_cast<std::size_t>(b + 1);
    if (next < items.size() && items[next]) {
        items[next]->SetOrangeColor();
        items[next]->SetupPanel();
    }
    for (auto& item : items)
        if (item) item->DisableTick();
    for (int k = 0; k <= b; ++k)
        if (items[static_cast<std::size_t>(k)]) items[static_cast<std::size_t>(k)]->EnableTick();
}

std::string DailyRewardManager::CountdownText(platform::Engine& engine, float secondsLeft) {
    // Rounded once, before splitting, so 59.6 s reads "1m 00s" and never "0m 60s".
    const long total = std::max(0L, std::lround(secondsLeft));
    const long h = total / 3600, m = total % 3600 / 60, s = total % 60;
    return fmt::format(fmt::runtime(ContentOf(engine).texts.rewards.ChestCountdown), h, m, s);
}

void DailyRewardManager::OnUpdate() {
    auto* chest = chestButton.get();
    if (!chest || chest->interactable) return;
    if (IsChestReady()) {
        chest->interactable = true;
        return;
    }
    if (auto* label = timerTxt.get()) label->text = CountdownText(engine(), remainingSeconds());
}

void DailyRewardManager::ChectClick() {
    // Only a chest whose wait has passed opens, however the click arrives.
    if (items.empty() || !IsChestReady()) return;
    auto& prefs = PrefsOf(engine());
    lastChestOpen = engine().clock().NowTicks();
    if (auto* chest = chestButton.get()) chest->interactable = false;
    // After the last day the row starts again from day 0, rather than claiming a day that
    // does not exist.
    int d = latestDay() + 1;
    if (d >= static_cast<int>(items.size())) d = 0;
    {
        // The opening, the day and its prize land together or not at all.
        auto unit = prefs.BeginTransaction();
        WriteLastChestOpen(prefs, lastChestOpen);
        Write(prefs, SaveKeys::LatestDailyUnlock, d);
        Write(prefs, DailyRewardItemKey(d), 1);
        refreshRow();
        if (auto* item = items[static_cast<std::size_t>(d)].get()) item->RewardGift();
        unit.Commit();
    }
}

void DailyRewardManager::UpdateStars() {
    if (auto* bar = starSystem.get()) bar->UpdateStar();
}

}  // namespace game
