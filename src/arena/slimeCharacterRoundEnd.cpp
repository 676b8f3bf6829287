// Duels between slimes, death, the round timer with its extra-time offer, and the end of the
// round.
#include "arena/slimeCharacter.h"

#include <algorithm>
#include <string>
#include <fmt/format.h>

#include "arena/slimeCharacterHelpers.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "services/AdUnitIDManager.h"
#include "services/AudioManager.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

// A win needs more than 0.25 of extra width, so at most one slime of a pair can outweigh the
// other, and a pair within the margin leaves each other alone: 2.4 against 2.0 wins, 2.2 against
// 2.0 does nothing.
bool slimeCharacter::Outweighs(const slimeCharacter& other) const { return widthScale() > other.widthScale() + 0.25f; }

// In versus mode size alone is not enough, as the larger slime must also have at least as many
// points. Width 3 with 40 points against width 2 with 50 points passes Outweighs but returns false
// here, and duel then kills the larger slime instead. Equal points still count as a win.
bool slimeCharacter::WouldEat(const slimeCharacter& other) const {
    const bool versus = PlayingMode() == PlayingModes::VS;
    return Outweighs(other) && !(versus && TotalPoints < other.TotalPoints);
}

void slimeCharacter::duel(slimeCharacter& other) {
    // Both slimes of a contact run this; only the clearly larger one acts.
    if (!Outweighs(other)) return;
    if (!WouldEat(other)) {
        Death();
        return;
    }
    other.Death();
    setTargetScale(heightScale() + SlimeScaleValue);
    ++TotalKill;
    if (!isEnemy) {
        if (auto* label = KillsText.get())
            label->text = FillCaption(ContentOf(engine()).texts.captions.kills, std::to_string(TotalKill));
        KilledOtherEnemy();
    }
}

void slimeCharacter::KilledOtherEnemy() {
    OnBuzz->Invoke(25);
    if (AudioManager::instance) AudioManager::instance->PlaySound("Death");
    OnKilledOther.in(engine()).Invoke();
}

// The slime leaves the player's list first, so the rival count further down no longer includes it
// even though its object is destroyed only in the last step. Its score bar gets the final points
// before it is told of the death.
void slimeCharacter::Death() {
    // A slime can touch two larger ones in one physics step; it dies once.
    if (object().destroyPending()) return;
    slimeCharacter* player = Player.get();
    if (player)
        std::erase_if(player->slimeCharacters, [this](const Ref<slimeCharacter>& s) { return s.get() == this; });
    if (auto* bar = scoreBar.get()) {
        OnBarScore->Invoke(bar, TotalPoints);
        OnBarSlimeDied->Invoke(bar);
    }
    if (player)
        if (auto* board = player->leaderboard.get()) OnRankingChanged->Invoke(board);
    if (!isEnemy) PlayerDied();
    if (PlayingMode() == PlayingModes::VS && player) {
        // When the player is the one who died, this cannot win the round: the player is already
        // off the list, so the count finds either rivals or nobody.
        player->UpdateOtherSlimeCount();
        if (auto* bar = player->KillSlider.get()) OnRivalsLeftChanged->Invoke(bar);
    }
    OnBuzz->Invoke(20);
    if (auto* burst = DeathParticle.get()) {
        // The burst has to outlive the slime's object, which is destroyed below, so it is detached
        // and gets its own delayed destruction.
        burst->Detach();
        burst->Play();
        platform::Ref<SceneObject> burstObject = &burst->object();
        engine().tweens().Sequence().AppendInterval(kDeathBurstSeconds).AppendCallback([burstObject] {
            if (auto* b = burstObject.get()) b->engine().Destroy(b);
        });
    }
    engine().Destroy(&object());
}

void slimeCharacter::PlayerDied() {
    slimeCharacter* player = Player.get();
    if (!player || player->IsGameOver) return;
    // TimerOver checks and sets the same flag, so whichever comes first, being eaten or the end of
    // the round, decides the result and the other returns early.
    player->IsGameOver = true;
    // Eaten while the extra-time offer is open: close it so the game runs at full speed again.
    closeTimeOffer();
    if (auto* label = TotalPointText.get())
        if (auto* parent = label->object().parent())
            if (auto* panel = parent->parent()) panel->SetActive(false);
    // This has to come before setupLevelCompleteScreen, which picks the score caption from
    // bestAchived.
    if (TotalPoints > Read(PrefsOf(engine()), SaveKeys::BestScore)) {
        Write(PrefsOf(engine()), SaveKeys::BestScore, TotalPoints);
        bestAchived = true;
    }
    if (AudioManager::instance) AudioManager::instance->PlaySound("Death");
    OnBuzz->Invoke(25);
    OnRoundCash.in(engine()).Invoke(0);  // a failed level pays no cash
    setupLevelCompleteScreen();
    // setupLevelCompleteScreen has just written the rank here; a lost round shows none, so
    // clearing it earlier would have no effect.
    if (auto* label = RankText.get()) label->text.clear();
    OnPlayerEaten->Invoke();
    OnRoundLost.in(engine()).Invoke();
    OnRoundFailed->Invoke();
    if (PlayingMode() == PlayingModes::VS) DesignEventWithLevel(engine(), "VS_Failed");
}

void slimeCharacter::UpdateOtherSlimeCount() {
    slimeCharacter* player = Player.get();
    if (!player) return;
    std::size_t alive = 0;
    bool onlyPlayer = true;
    for (const auto& ref : player->slimeCharacters) {
        if (auto* s = ref.get()) {
            ++alive;
            if (s != player) onlyPlayer = false;
        }
    }
    // The round is won early once the player is the only live entry. Entries whose slime is gone
    // are not counted, and an empty list does nothing.
    if (alive <= 1 && onlyPlayer && alive == 1) player->TimerOver();
}

// Timer makes the same addition itself, so passing this result to it in Time mode would count
// IncrTime twice.
int slimeCharacter::roundSeconds(PlayingModes mode) const {
    return mode == PlayingModes::Time ? kTimedRoundSeconds + IncrTime : kTimedRoundSeconds;
}

// Minutes and seconds are padded to two digits: 75 gives "01:15". Timer only passes values from
// zero up.
void slimeCharacter::writeTimerLabel(int seconds) {
    if (auto* label = TimerText.get()) label->text = fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Counts down once a second, then may offer extra time in exchange for a rewarded video. A granted
// offer goes round the outer loop and counts again; every other path ends in TimerOver.
platform::Sequence slimeCharacter::Timer(int time) {
    if (PlayingMode() == PlayingModes::Time) time += IncrTime;
    int t = time;
    for (;;) {
        while (t >= 0) {
            // The reminder starts one second early because its flight lasts one second, so "60"
            // finishes rising about when the label reaches 01:00.
            if (t == 61) showTimeReminder(60);
            if (t == 31) showTimeReminder(30);
            if (t == 11) showTimeReminder(10);
            if (t == 46) SetActive(halftimePanel, true);
            writeTimerLabel(t);
            --t;
            co_await platform::WaitSeconds(1.f);
        }
        const std::string unit = AdUnitIDManager::Instance ? AdUnitIDManager::Instance->TimeIncreaseRV : std::string();
        // The offer is made once at most: askedForTime stays set after the first, so the second
        // time the clock runs out the round ends.
        if (unit.empty() || askedForTime || !OrvaneSDK::Monetization::IsRewardedVideoAvailable(engine(), unit)) {
            TimerOver();
            co_return;
        }
        AskForTime();
        // Both RegisterResponse and closeTimeOffer set responded, so this wait also ends when the
        // player is eaten with the offer open; TimerOver then finds the game already over.
        co_await platform::WaitUntil([this] { return responded; });
        if (!timeResponse) {
            TimerOver();
            co_return;
        }
        OrvaneSDK::Monetization::ShowRewardedVideo(engine(), unit);
        // The grant and the wait below fall due together; the scheduled call runs first.
        if (OrvaneSDK::Monetization::OnRewardedVideoSuccess == unit)
            Invoke("TimeIncreaseRV_Internal", kRewardGrantDelay);
        co_await platform::WaitSeconds(kRewardGrantDelay);
        // The countdown leaves t at -1, so a grant of 20 seconds would resume at 19. An amount
        // still at zero after the delay means no reward arrived, and the round ends.
        t += incrementTime;
        if (incrementTime == 0) {
            TimerOver();
            co_return;
        }
        DesignEvent(engine(), "AskForTimeRV_Purchased");
    }
}

void slimeCharacter::showTimeReminder(int seconds) {
    if (TimeReminderObj) {
        SceneObject& reminder = engine().Instantiate(TimeReminderObj, PointParent.get());
        const Vec3 at = reminder.transform().localPosition();
        // The callback holds a weak reference because the reminder may be gone before its tween
        // completes.
        platform::Ref<SceneObject> made = &reminder;
        engine().tweens().LocalMove(reminder.transform(), at + Vec3(0, 500, 0), 1.f).OnComplete([made] {
            if (auto* r = made.get()) r->engine().Destroy(r);
        });
        if (auto* child = reminder.child(2))
            if (auto* label = child->GetComponent<platform::Text>()) label->text = std::to_string(seconds);
    }
    if (AudioManager::instance) AudioManager::instance->PlaySound("Time");
}

// Time is slowed to a tenth, not stopped, so the arena keeps moving and the player can still be
// eaten while deciding.
void slimeCharacter::AskForTime() {
    engine().time().timeScale = 0.1f;
    askedForTime = true;
    SetActive(increaseTimePanel, true);
}

// Only the first answer counts; later calls, or one after closeTimeOffer, change nothing. Full
// speed is restored here because AskForTime slowed the game.
void slimeCharacter::RegisterResponse(bool response) {
    if (responded) return;
    responded = true;
    timeResponse = response;
    engine().time().timeScale = 1.f;
    SetActive(increaseTimePanel, false);
    if (!response) OrvaneSDK::Monetization::ShowInterstitial(engine(), "NoThanksBtn");
}

// Acts as a refusal without the interstitial. It does nothing if no offer was opened or it was
// already answered.
void slimeCharacter::closeTimeOffer() {
    if (!askedForTime || responded) return;
    responded = true;
    timeResponse = false;
    engine().time().timeScale = 1.f;
    SetActive(increaseTimePanel, false);
}

// Assigns the amount instead of adding to it, so a reward reported both by the scheduled call and
// by the callback is still granted once.
void slimeCharacter::TimeIncreaseRV_Internal() { incrementTime = kExtraTimeSeconds; }

void slimeCharacter::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "TimeIncreaseRV") TimeIncreaseRV_Internal();
}

// Integer division shares out the 200: rank 1 at score level 0 pays 200, rank 3 at level 2 pays 66
// + 20 = 86. A rank of zero or less pays a flat 10.
int slimeCharacter::CashRewardFor(int rank, int scoreLevel) {
    if (rank >= 1) return 200 / rank + scoreLevel * 10;
    return 10;
}

void slimeCharacter::TimerOver() {
    slimeCharacter* player = Player.get();
    if (!player || player->IsGameOver) return;
    player->IsGameOver = true;
    if (auto* bar = scoreBar.get()) OnBarScore->Invoke(bar, TotalPoints);
    if (auto* board = player->leaderboard.get()) OnRankingChanged->Invoke(board);
    const int scoreLevel = Read(PrefsOf(engine()), SaveKeys::ScoreLevel);
    // The bonus is added after the score bar was updated, so the bar keeps the points earned in
    // play while the best score and the result screen include the bonus.
    TotalPoints += scoreLevel * kPointsPerScoreLevel;
    if (TotalPoints > Read(PrefsOf(engine()), SaveKeys::BestScore)) {
        Write(PrefsOf(engine()), SaveKeys::BestScore, TotalPoints);
        bestAchived = true;
    }
    // The rank of the last ranking, before the bonus above is counted.
    // The cash upgrade's level is what it bought: more cash from every round that is won.
    if (OnRoundCash.in(engine()).listenerCount())
        OnRoundCash.in(engine()).Invoke(CashRewardFor(Rank, scoreLevel) +
                                        Read(PrefsOf(engine()), SaveKeys::CashLevel) * cashPerUpgradeLevel);
    setupLevelCompleteScreen();
    OnRoundWon->Invoke();
    const bool timeMode = PlayingMode() == PlayingModes::Time;
    if (!timeMode)
        if (auto* board = leaderboardObject()) {
            engine().tweens().LocalMove(board->transform(), Vec3(-75, -900, 0), 0.4f);
            engine().tweens().Scale(board->transform(), Vec3(1.15f, 1.15f, 0), 0.4f);
        }
    OnRoundResult->Invoke();
    DesignEventWithLevel(engine(), "TimerOver");
}

// Shared by the won and the lost ending. UpdateRank runs first because the rank label and the
// headline below both read Rank.
void slimeCharacter::setupLevelCompleteScreen() {
    if (auto* player = Player.get()) player->UpdateRank();
    if (auto* label = ScoreResultText.get())
        label->text = FillCaption(bestAchived ? ContentOf(engine()).texts.captions.newBestScore
                                              : ContentOf(engine()).texts.captions.score,
                                  std::to_string(TotalPoints));
    SetParentActive(bestPercentText, false);
    std::string headline = ContentOf(engine()).texts.labels.levelComplete;
    if (Rank <= 0) {
        if (auto* label = RankText.get()) label->text.clear();
    } else {
        if (auto* label = RankText.get()) label->text = fmt::format("#{}", Rank);
        // Ranks start at 1 and the list at 0, so rank 2 takes entry 1. A rank past the end of the
        // list keeps the general headline.
        if (LevelCompleteText.size() >= static_cast<std::size_t>(Rank))
            headline = LevelCompleteText[static_cast<std::size_t>(Rank) - 1];
    }
    std::replace(headline.begin(), headline.end(), ' ', '\n');  // one word per line
    OnResultHeadline->Invoke(headline);
    if (PlayingMode() == PlayingModes::VS)
        if (auto* label = ScoreResultText.get()) label->object().SetActive(false);
    if (auto* bar = KillSlider.get()) bar->object().SetActive(false);
}

}  // namespace game
