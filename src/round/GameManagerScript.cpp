/*
 * Runs the end of a round: it listens for the arena's win and fail signals, shows the result panel
 * with a counting score, offers the Next or Retry button and leaves for the home scene. A win goes
 * from levelComplete through ShowPanal and showBtns to Next, which either moves on directly or
 * first offers a skin for a rewarded advert. A failure goes through levelFaild to Retry and keeps
 * the level. The level shown is made of the stored loop count and level index, which advanceLevel
 * changes together.
 */
#include "round/GameManagerScript.h"

#include <algorithm>
#include <cmath>

#include "arena/slimeCharacter.h"
#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"
#include "round/LevelManager.h"
#include "services/AudioManager.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"
#include "services/Tracking.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// The instance that answers the arena's signals; OnCreate claims the slot and OnDestroy gives it
// back.
platform::EngineSlot<GameManagerScript> GameManagerScript::i;
// A listener that sets the flag takes over the showing of the Next button; if none does, ShowPanal
// shows it itself.
platform::EngineValue<platform::Signal<bool&>> GameManagerScript::OnWonPanelShown;
// A question put to listeners, who write their answer into the offer passed by reference.
platform::EngineValue<platform::Signal<const platform::Behaviour*, GameManagerScript::UnlockOffer&>>
    GameManagerScript::AskUnlockOffer;

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}
template <class T>
void SetObjectActive(const Ref<T>& component, bool active) {
    if (auto* c = component.get()) c->object().SetActive(active);
}
// Without a GameMode the round counts as Classical, so tracking and level progress work as in that
// mode.
GameMode::PlayingModes Mode() { return GameMode::i ? GameMode::i->_playingMode : GameMode::PlayingModes::Classical; }
void Play(const char* sound) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(sound);
}
void Vibrate(long amount) {
    if (GameMode::i) GameMode::i->Vibrate(amount);
}
}  // namespace

const platform::ClassInfo& GameManagerScript::StaticClass() {
    using C = GameManagerScript;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("GameManagerScript", &platform::Behaviour::StaticClass())
            .Field("AutoChangeLevel", &C::AutoChangeLevel)
            .Field("toDisable", &C::toDisable)
            .Field("Confetti", &C::Confetti)
            .Field("LevelCompletePanal", &C::LevelCompletePanal)
            .Field("CurrentLevelObj", &C::CurrentLevelObj)
            .Field("waitbeforePanalShow", &C::waitbeforePanalShow)
            .Field("Score", &C::Score)
            .Field("ScoreText", &C::ScoreText)
            .Field("LevelCompleteMsg", &C::LevelCompleteMsg)
            .Field("CurrentLevelTxt", &C::CurrentLevelTxt)
            .Field("LevelSucessMsg", &C::LevelSucessMsg)
            .Field("LevelFaildMsg", &C::LevelFaildMsg)
            .Field("LevelSucessColor", &C::LevelSucessColor)
            .Field("LevelFaildColor", &C::LevelFaildColor)
            .Field("NextButton", &C::NextButton)
            .Field("RetryButton", &C::RetryButton)
            .Field("LevelRelloadButton", &C::LevelRelloadButton)
            .Field("currentLevel", &C::currentLevel)
            .Field("manullyChangeLevel", &C::manullyChangeLevel)
            .Field("LevelIndex", &C::LevelIndex)
            .Field("RvnextGOs", &C::RvnextGOs)
            .Field("norrmalNextGOs", &C::norrmalNextGOs)
            .Field("noThanksBtnLC_Ext", &C::noThanksBtnLC_Ext)
            .Field("panelUnlockNow", &C::panelUnlockNow)
            .Field("awardPopup", &C::awardPopup)
            .Field("unlockSystem", &C::unlockSystem)
            .Field("renderParent", &C::renderParent)
            .Field("renderT", &C::renderT)
            .Field("levelName", &C::levelName)
            .Field("myFloat", &C::myFloat)
            .Field("allUnlocked", &C::allUnlocked)
            .Method("CheckNoTThanksBtn", &C::CheckNoTThanksBtn)
            .Method("showNextButton", &C::showNextButton)
            .Method("Next", &C::Next)
            .Method("ContinueBtn", &C::ContinueBtn)
            .Method("NoThanksBtnLC", &C::NoThanksBtnLC)
            .Method("doNext", &C::doNext)
            .Method("doNext_NonRV", &C::doNext_NonRV)
            .Method("UnlockNowSkinLC_Internal", &C::UnlockNowSkinLC_Internal)
            .Method("doRetry", &C::doRetry)
            .Build();
    return info;
}

void GameManagerScript::OnCreate() {
    i.Claim(this);
    // Event names end in the level number this screen shows.
    SetCurrentLevelSource(engine(), [] { return GameManagerScript::i ? GameManagerScript::i->currentLevel : 0; });
    // The override is stored here so that the level read from the prefs in OnStart is already the
    // forced one.
    if (manullyChangeLevel) Write(PrefsOf(engine()), SaveKeys::CurrentLevel, LevelIndex);
    listenToArena();
}

void GameManagerScript::listenToArena() {
    // The slime reached GameManagerScript::i itself before; only that instance answers now.
    levelsAsked_ = slimeCharacter::AskLevels->Connect([this](std::vector<SlimeLevel>& levels) {
        // Without a level manager the list is left as it came.
        if (i != this || !levelManager) return;
        for (const level& rec : levelManager->Levels) levels.push_back({rec.SkinMat, rec.AlwaysWin, rec.AutoGrowValue});
    });
    playStarted_ = slimeCharacter::OnPlayStarted->Connect([this] {
        if (i == this) showCurrentLevelUI(false);
    });
    // Both texts are copied when the outcome starts ShowPanal, so a headline has to arrive before
    // the win or fail signal to be seen.
    resultHeadline_ = slimeCharacter::OnResultHeadline->Connect([this](const std::string& headline) {
        if (i != this) return;
        LevelSucessMsg = headline;
        LevelFaildMsg = "You Died!";
    });
    playerEaten_ = slimeCharacter::OnPlayerEaten->Connect([this] {
        if (i != this) return;
        if (auto* msg = LevelCompleteMsg.get()) msg->object().transform().setLocalPosition({150, -2, 0});
    });
    roundFailed_ = slimeCharacter::OnRoundFailed->Connect([this] {
        if (i == this) levelFaild();
    });
    roundWon_ = slimeCharacter::OnRoundWon->Connect([this] {
        if (i == this) levelComplete();
    });
}

void GameManagerScript::OnDestroy() {
    // An instance that no longer holds the slot must not clear the level source, which may by then
    // serve its successor.
    if (i != this) return;
    i.Release(this);
    SetCurrentLevelSource(engine(), {});
}

void GameManagerScript::OnStart() {
    auto& prefs = PrefsOf(engine());
    SetActive(LevelCompletePanal, false);
    if (auto* next = NextButton.get()) next->onClick.AddListener([this] { Next(); });
    if (auto* retry = RetryButton.get()) retry->onClick.AddListener([this, retry] { Retry(*retry); });
    if (auto* reload = LevelRelloadButton.get()) reload->onClick.AddListener([this, reload] { Retry(*reload); });
    SetObjectActive(NextButton, false);
    SetObjectActive(RetryButton, false);

    // A live player's level goes before the stored one, as in advanceLevel.
    const int index = slimeCharacter::Player ? slimeCharacter::Player->CurrentLevel
                                             : Read(prefs, SaveKeys::CurrentLevel);
    // The index counts from 0 and the shown number from 1: three loops and index 4 show level 8.
    // The additions saturate, so huge stored values cannot overflow.
    currentLevel = SaturatingAdd(SaturatingAdd(Read(prefs, SaveKeys::LoopNumber), index), 1);
    levelName = std::to_string(currentLevel);
    if (auto* label = CurrentLevelTxt.get())
        label->text = FillCaption(ContentOf(engine()).texts.captions.level, levelName);
    const int scene = engine().scenes().activeBuildIndex();
    // A level start is reported only for Classical rounds in the two play scenes.
    if (Mode() == GameMode::PlayingModes::Classical && (scene == kPlaySceneSmall || scene == kPlaySceneLarge)) {
        OrvaneSDK::Tracking::TrackLevelStart(currentLevel);
        Write(prefs, SaveKeys::FirstGamePlayed, 1);
    }
    showCurrentLevelUI(true);
}

void GameManagerScript::OnUpdate() {
    // myFloat is what the score tween in ShowPanal drives; rounding to the nearest whole number
    // lets the count end exactly on the score.
    if (auto* label = ScoreText.get()) label->text = std::to_string(static_cast<int>(std::lround(myFloat)));
}

void GameManagerScript::showCurrentLevelUI(bool show) {
    if (auto* badge = CurrentLevelObj.get()) badge->SetActive(show);
}

// --- the two outcomes -----------------------------------------------------------------------

void GameManagerScript::levelComplete() {
    levelEnded_ = true;
    auto& prefs = PrefsOf(engine());
    Add(prefs, SaveKeys::Progression, 20);
    Vibrate(25);
    Write(prefs, SaveKeys::FirstGamePlayed, 1);
    switch (Mode()) {
        case GameMode::PlayingModes::Time:
            DesignEvent(engine(), "TimeMode_Completed" + std::to_string(currentLevel));
            break;
        case GameMode::PlayingModes::VS: DesignEvent(engine(), "VS_Completed" + std::to_string(currentLevel)); break;
        case GameMode::PlayingModes::Classical:
            OrvaneSDK::Tracking::TrackLevelComplete(currentLevel);
            LevelFinished(engine(), true, 1, levelName);
            break;
    }
    LevelcompleteEffect();
    for (auto& object : toDisable) SetActive(object, false);
    // Going straight on skips the result panel, and with it the score count and the wait for a
    // button.
    if (AutoChangeLevel) {
        Next();
        return;
    }
    StartSequence(ShowPanal(LevelSucessMsg, LevelSucessColor, true));
}

void GameManagerScript::levelFaild() {
    levelEnded_ = true;
    Vibrate(30);
    if (Mode() == GameMode::PlayingModes::Classical) Write(PrefsOf(engine()), SaveKeys::FirstGamePlayed, 1);
    for (auto& object : toDisable) SetActive(object, false);
    SetActive(FailRewardRow, true);
    // Buttons and panel run side by side and wait the same delay, so Retry comes with the panel.
    // After a win showBtns starts only once the panel is up and waits again: with a delay of 1 s
    // the panel comes at 1 s and Next at 2 s, unless a listener has taken over.
    StartSequence(showBtns(false));
    StartSequence(ShowPanal(LevelFaildMsg, LevelFaildColor, false));
}

void GameManagerScript::LevelcompleteEffect() {
    for (auto& object : Confetti) SetActive(object, true);
    Play("WinSfx");
    // The second sound follows 0.75 s after the first, without holding up the panel.
    StartSequence(PlayWinSFX());
}

platform::Sequence GameManagerScript::PlayWinSFX() {
    co_await platform::WaitSeconds(0.75f);
    Play("Completed");
}

void GameManagerScript::appear(SceneObject& object) {
    // Starts at 0.6 of full size and grows to 1; the OutBack ease overshoots a little before it
    // settles.
    object.transform().setLocalScale(Vec3(0.6f));
    object.engine().tweens().Scale(object.transform(), Vec3(1), kAppearSeconds).SetEase(platform::Ease::OutBack);
}

// The message is taken by value because the sequence outlives the call: the copy stays valid
// across the wait and later changes to the member do not reach it.
platform::Sequence GameManagerScript::ShowPanal(std::string msg, platform::Color c, bool IsPass) {
    if (waitbeforePanalShow > 0) co_await platform::WaitSeconds(waitbeforePanalShow);
    if (auto* panel = LevelCompletePanal.get()) {
        panel->SetActive(true);
        appear(*panel);
    }
    if (auto* label = LevelCompleteMsg.get()) {
        label->color = c;
        label->text = msg;
    }
    // A score of 5 becomes 40. The member itself is overwritten, so a second run for the same
    // round would scale it again.
    Score = Score * 10 - 10;
    // The tween may outlast this object, so its callbacks go through a reference they check and
    // never through a bare this.
    Ref<GameManagerScript> self = this;
    engine()
        .tweens()
        .Float([self] { return self ? self->myFloat : 0.f; },
               [self](float v) {
                   if (auto* s = self.get()) s->myFloat = v;
               },
               static_cast<float>(Score), 0.5f)
        .SetTarget(this);
    // On a failure the Retry button is already under way from levelFaild.
    if (!IsPass) co_return;
    // The unlock bar pays the level and ends by showing the Next button. A scene without one
    // (the brawler's) shows the button at once.
    bool taken = false;
    OnWonPanelShown->Invoke(taken);
    if (!taken) showNextButton();
}

void GameManagerScript::showNextButton() { StartSequence(showBtns(true)); }

platform::Sequence GameManagerScript::showBtns(bool IsPass) {
    if (waitbeforePanalShow > 0) co_await platform::WaitSeconds(waitbeforePanalShow);
    if (!IsPass) {
        if (auto* retry = RetryButton.get()) {
            retry->object().SetActive(true);
            appear(retry->object());
        }
        co_return;
    }
    // Worked out anew just before the buttons appear; Next and CheckNoTThanksBtn later act on this
    // stored answer, so the button does what its look promised.
    allUnlocked = AllUnlocked_Internal();
    // The two groups exclude each other: the rewarded look while a skin is on offer, the plain one
    // otherwise.
    for (auto& object : RvnextGOs) SetActive(object, !allUnlocked);
    for (auto& object : norrmalNextGOs) SetActive(object, allUnlocked);
    if (auto* next = NextButton.get()) {
        next->object().SetActive(true);
        appear(next->object());
    }
    // The way to refuse the offer appears 0.7 s after the Next button, and only while there is an
    // offer to refuse.
    Invoke("CheckNoTThanksBtn", 0.7f);
}

void GameManagerScript::CheckNoTThanksBtn() { SetActive(noThanksBtnLC_Ext, !allUnlocked); }

bool GameManagerScript::AllUnlocked_Internal() const {
    // The bar shows its silhouette only while it fills towards a skin that can be offered.
    UnlockOffer offer;
    AskUnlockOffer->Invoke(unlockSystem.get(), offer);
    // True whenever the bar is not filling towards a skin, so it means that nothing is on offer
    // now.
    return !offer.towardsSkin;
}

void GameManagerScript::DoActivateUI(SceneObject* obj, bool isOn) {
    if (obj) obj->SetActive(isOn);
}

// --- leaving the result screen ----------------------------------------------------------------

void GameManagerScript::Next() {
    auto* next = NextButton.get();
    if (next) {
        // The button goes dead on the first press, so further taps during the punch animation
        // cannot advance the level twice.
        if (!next->interactable) return;
        next->interactable = false;
    }
    Vibrate(15);
    Ref<GameManagerScript> self = this;
    auto go = [self] {
        auto* s = self.get();
        if (!s) return;
        // With nothing to unlock the level advances and the scene changes; otherwise doNext brings
        // the rewarded offer first.
        if (s->allUnlocked)
            s->NoThanksBtnLC();
        else
            s->doNext();
    };
    // Leaving waits for the animation to complete; with no button to animate it happens at once.
    if (next)
        engine().tweens().PunchScale(next->object().transform(), Vec3(1), kPunchSeconds, 1, 0.f).OnComplete(go);
    else
        go();
}

// The same guard as in Next. The level is not advanced, so the player meets it again.
void GameManagerScript::Retry(platform::Button& b) {
    if (!b.interactable) return;
    b.interactable = false;
    Vibrate(15);
    Ref<GameManagerScript> self = this;
    engine().tweens().PunchScale(b.object().transform(), Vec3(1), kPunchSeconds, 1, 0.f).OnComplete([self] {
        if (auto* s = self.get()) s->doRetry();
    });
}

void GameManagerScript::advanceLevel() {
    auto& prefs = PrefsOf(engine());
    slimeCharacter* player = slimeCharacter::Player.get();
    int n = player ? player->CurrentLevel : Read(prefs, SaveKeys::CurrentLevel);
    // Without a level manager the list counts as one level long, which brings the index to 0
    // below.
    const int count = levelManager ? static_cast<int>(levelManager->Levels.size()) : 1;
    const int loops = Read(prefs, SaveKeys::LoopNumber);
    // Whatever index was stored, the one written back is on the list.
    n = std::clamp(n, 0, count - 1);
    // The loop count and the level index make the shown level number together: one unit.
    auto unit = prefs.BeginTransaction();
    if (n < count - 1) {
        if (loops > 0) Write(prefs, SaveKeys::LoopNumber, SaturatingAdd(loops, 1));
        // The other modes finish a round without moving the Classical index.
        if (Mode() == GameMode::PlayingModes::Classical) ++n;
    } else {
        // On the last level the index stays and the loop count grows instead, so the shown number
        // still rises. With 10 levels, index 9 and no loops shows level 10; afterwards index 9 and
        // one loop shows 11.
        Write(prefs, SaveKeys::LoopNumber, SaturatingAdd(loops, 1));
        n = count - 1;
    }
    // The player's copy has to follow, because it is preferred over the stored index wherever both
    // are read.
    if (player) player->CurrentLevel = n;
    Write(prefs, SaveKeys::CurrentLevel, n);
    unit.Commit();
}

void GameManagerScript::leaveToHome() { engine().scenes().LoadScene(kHomeScene); }

void GameManagerScript::ContinueBtn() {
    advanceLevel();
    leaveToHome();
}

void GameManagerScript::NoThanksBtnLC() {
    // Progress is stored before the advert, so it is kept even if the player quits while the
    // advert is showing.
    advanceLevel();
    OrvaneSDK::Monetization::ShowInterstitial(engine(), "NextBtn");
    leaveToHome();
}

void GameManagerScript::doNext_NonRV() { NoThanksBtnLC(); }

// --- the rewarded unlock-now offer -------------------------------------------------------------

void GameManagerScript::doNext() {
    // The press that led here sounded "Tap" as the finger lifted, as every button does; a
    // second one here would play it twice for one press.
    SetObjectActive(NextButton, false);
    // Without an advert the player goes on without the skin.
    OfferRewarded(*this, "UnlockNowSkinLC", "UnlockNowSkinLC_Internal", [this] { NoThanksBtnLC(); });
}

// Hands over the skin and shows it on its own panel. The level does not advance here; that is left
// to ContinueBtn or NoThanksBtnLC.
void GameManagerScript::UnlockNowSkinLC_Internal() {
    DesignEvent(engine(), "UnlockNowSkinLCRV_Purchased");
    UnlockOffer offer;
    AskUnlockOffer->Invoke(unlockSystem.get(), offer);
    const int id = offer.skinId;
    // Stored before anything is shown: the skin is the player's even if they leave at once.
    auto& prefs = PrefsOf(engine());
    {
        auto scope = prefs.BeginTransaction();  // owned and selected land together
        Write(prefs, ShopItemPurchasedKey(id), 1);
        Write(prefs, SaveKeys::LastSelectID, id);
        scope.Commit();
    }
    SetActive(noThanksBtnLC_Ext, false);
    SetActive(panelUnlockNow, true);
    // The panel must be active by now, since the sequence ends as soon as it finds it hidden.
    StartSequence(RotateAwardCr());
    SetActive(renderT, true);
    // The display shows the skin as the unlock bar pictured it.
    auto* display = renderT ? renderT->GetComponent<platform::Image>() : nullptr;
    AskUnlockOffer->Invoke(unlockSystem.get(), offer);
    const platform::Image* picture = offer.picture;
    if (display && picture) {
        display->sprite = picture->sprite;
        display->color = picture->color;
    }
    if (auto* rig = renderParent.get()) {
        // All skins go off first, so the rig shows just the one that was won.
        rig->DisableAllSkins();
        if (auto* skin = rig->GetSlimeGO(id)) skin->SetActive(true);
    }
}

void GameManagerScript::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    // The placement name must match the one doNext passes to OfferRewarded; rewards for other
    // placements are ignored.
    if (s == "UnlockNowSkinLC") UnlockNowSkinLC_Internal();
}

platform::Sequence GameManagerScript::RotateAwardCr() {
    // The turning stops by itself once the panel is hidden or gone.
    while (panelUnlockNow && panelUnlockNow->activeInHierarchy()) {
        if (auto* glow = awardPopup.get()) {
            auto& t = glow->transform();
            // The angle scales with the frame time, giving 30 degrees a second at any frame rate:
            // half a degree per frame at 60 frames a second.
            t.setLocalRotation(t.localRotation() *
                               platform::EulerDegrees(Vec3(0, 0, -30.f * engine().time().deltaTime)));
        }
        co_await platform::NextFrame();
    }
}

void GameManagerScript::doRetry() {
    // The press sounded "Tap" already (see doNext).
    SetObjectActive(RetryButton, false);
    // There is no call to advanceLevel on this path, so the stored level and loop count stay as
    // they were.
    OrvaneSDK::Monetization::ShowInterstitial(engine(), "RetryInt");
    leaveToHome();
}

}  // namespace game
