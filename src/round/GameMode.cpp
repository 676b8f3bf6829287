/*
 * Runs the rules that differ between playing modes through one surviving instance. OnCreate claims
 * the slot and then connects to the slimeCharacter signals, which carry the arena's questions and
 * events here. In a Time round the start signal zeroes the eaten count, each eaten signal adds to
 * it and refreshes the live percentage, and the result signal turns the count into the end screen
 * text and the saved best. Buzz requests take a separate path through Vibrate and its timed guard.
 */
#include "round/GameMode.h"

#include <fmt/format.h>

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Text.h"
#include "round/LevelManageLogic.h"
#include "services/Vibration.h"

namespace game {

platform::EngineSlot<GameMode, platform::SlotRule::FirstStays> GameMode::i;

const platform::ClassInfo& GameMode::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GameMode>("GameMode", &platform::Behaviour::StaticClass())
            .Field("_playingMode", &GameMode::_playingMode)
            .Field("TotalSwallowables", &GameMode::TotalSwallowables)
            .Field("TotalEatenByPlayer", &GameMode::TotalEatenByPlayer)
            .Field("TimeInSec", &GameMode::TimeInSec)
            .Field("EndScreenPercentageText", &GameMode::EndScreenPercentageText)
            .Field("LivePercentageText", &GameMode::LivePercentageText)
            .Computed("bestAchived", [](const GameMode& g) { return g.bestAchived_; })
            .Computed("resetBool", [](const GameMode& g) { return g.resetBool_; })
            .Build();
    return info;
}

std::string TwoDecimals(float value) { return fmt::format("{:.2f}", value); }

void GameMode::OnCreate() {
    // The slot keeps its first claimant, so a later copy destroys its own object and returns here,
    // before it can be marked persistent or connect to a signal.
    if (!i.Claim(this)) {
        engine().Destroy(&object());
        return;
    }
    engine().DontDestroyOnLoad(object());
    listenToArena();
}

void GameMode::listenToArena() {
    // The slime reached GameMode::i itself before; only that instance answers now.
    modeAsked_ = slimeCharacter::AskPlayingMode->Connect([this](PlayingModes& mode) {
        if (i == this) mode = _playingMode;
    });
    buzz_ = slimeCharacter::OnBuzz->Connect([this](long milliseconds) {
        if (i == this) Vibrate(milliseconds);
    });
    timeRoundStarted_ = slimeCharacter::OnTimeRoundStarted->Connect([this] {
        if (i == this) TotalEatenByPlayer = 0;  // each Time round counts its own eaten share
    });
    eatenInTimeRound_ = slimeCharacter::OnEatenInTimeRound->Connect([this](int points, float& percent) {
        if (i != this) return;
        // The count grows before the label is refreshed, so the live text includes this bite,
        // while percent hands back only the share these points added. With 200 swallowables and 50
        // eaten so far, a bite of 5 shows 27.50% and returns 2.5.
        TotalEatenByPlayer += points;
        showLiveEatenPercent();
        percent = CalculateAddedPercent(points);
    });
    roundResult_ = slimeCharacter::OnRoundResult->Connect([this] {
        if (i == this) GameModeResult();
    });
}

void GameMode::OnStart() {
    // A copy that lost the claim must not apply its own mode, since SelectMode hides scene objects
    // and can reassign slimeCharacter::Player.
    if (i != this) return;
    SelectMode(_playingMode);
}

void GameMode::OnDestroy() { i.Release(this); }

void GameMode::SelectMode(PlayingModes Mode) {
    // Stored before the scene is prepared, and kept even when the objects to prepare are missing.
    // Time leaves the live percentage as it is; the other modes hide it.
    _playingMode = Mode;
    if (Mode == PlayingModes::VS) {
        SetupVSMode();
    } else if (Mode == PlayingModes::Time) {
        SetupTimeMode(TimeInSec);
    } else if (auto* live = LivePercentageText.get()) {
        live->object().SetActive(false);
    }
}

void GameMode::SetupTimeMode(int /*_Time*/) {
    // A Time round is solo: the bots and the leaderboard go away as a whole.
    if (LevelManageLogic::Instance) slimeCharacter::Player = LevelManageLogic::Instance->slimeChar;
    slimeCharacter* player = slimeCharacter::Player.get();
    // The bots' parent and the leaderboard are both reached through the player, so without one
    // neither is hidden.
    if (!player) return;
    if (auto* bots = player->EnemyParent.get()) bots->SetActive(false);
    if (auto* board = player->leaderboardObject()) board->SetActive(false);
}

void GameMode::SetupVSMode() {
    if (auto* live = LivePercentageText.get()) live->object().SetActive(false);
}

float GameMode::CalculateEatenPercentage() const {
    // Both counts are cast first, because integer division would turn a partial share into 0.
    return static_cast<float>(TotalEatenByPlayer) / static_cast<float>(TotalSwallowables) * 100.f;
}

float GameMode::CalculateAddedPercent(int v) const {
    return static_cast<float>(v) / static_cast<float>(TotalSwallowables) * 100.f;
}

void GameMode::showLiveEatenPercent() {
    if (auto* live = LivePercentageText.get()) live->text = TwoDecimals(CalculateEatenPercentage()) + "%";
}

void GameMode::GameModeResult() {
    if (_playingMode == PlayingModes::Time) TimerModeResult();
}

void GameMode::TimerModeResult() {
    if (auto* live = LivePercentageText.get()) live->object().SetActive(false);
    const float p = CalculateEatenPercentage();
    if (auto* end = EndScreenPercentageText.get()) {
        end->object().SetActive(true);
        end->text = FillCaption(ContentOf(engine()).texts.captions.eatenPercent, TwoDecimals(p));
    }
    auto& prefs = PrefsOf(engine());
    // The old best is read before the write because the last branch still shows it. The comparison
    // is strict and uses unrounded values: equalling the best is not a new one, while 41.504 beats
    // 41.501 although both print as 41.50.
    const float best = Read(prefs, SaveKeys::BestPercent);
    // A new best belongs to the round that set it; the next round starts without one.
    bestAchived_ = best < p;
    if (bestAchived_) Write(prefs, SaveKeys::BestPercent, p);
    slimeCharacter* player = slimeCharacter::Player.get();
    platform::Text* label = player ? player->ScoreResultText.get() : nullptr;
    // The best is already saved by now, so a missing player or label costs only the caption.
    if (!label) return;
    if (bestAchived_)
        label->text = FillCaption(ContentOf(engine()).texts.captions.newBestPercent, TwoDecimals(p));
    else
        label->text = FillCaption(ContentOf(engine()).texts.captions.bestPercent, TwoDecimals(best));
}

void GameMode::Vibrate(long amount) {
    // Every request is logged, dropped ones too, so QA can tell a guarded buzz from a lost one.
    engine().activity().Add("vibration.request", {{"milliseconds", amount}, {"dropped", resetBool_}});
    if (resetBool_) return;
    // Raised before the sequence that lowers it again. A request 0.1 s after an accepted one is
    // dropped, and a dropped request does not lengthen the wait.
    resetBool_ = true;
    StartSequence(ResetCr());
    Vibration::Vibrate(engine(), amount);
}

platform::Sequence GameMode::ResetCr() {
    co_await platform::WaitSeconds(0.2f);
    resetBool_ = false;
}

}  // namespace game
