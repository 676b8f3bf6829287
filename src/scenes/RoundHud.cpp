#include "scenes/RoundHud.h"

#include "arena/slimeCharacter.h"
#include "scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "round/AskForTimeScript.h"
#include "round/HalftimeController.h"
#include "round/HalftimeTimer.h"
#include "round/KillComments.h"
#include "round/LeftToKill.h"
#include "round/levelTimeMapper.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

constexpr Color kPanelBack{0, 0, 0, 0.45f};
constexpr Color kDim{0, 0, 0, 0.6f};
const Color kHighlight = Color::Hex(0xffe14d);
const Color kVideoGreen = Color::Hex(0x3fbf5f);
constexpr Color kDeclineGrey{0.4f, 0.4f, 0.4f, 1};

// In VS: a skull, a bar that fills as rivals die, and how many are left.
void BuildKillsLeftBar(platform::Engine& engine, const Content& content, slimeCharacter& player, SceneObject& hud) {
    // In the gap between the leaderboard down the left and the kills at the top right.
    auto& panel = MakeImage(engine, hud, "KillSlider", kTop, {67, -40}, {300, 124}, "rounded", kPanelBack);
    MakeImage(engine, panel.object(), "Skull", kLeft, {12, 20}, {52, 52}, "skull", Color::White());
    auto& bar = MakeImage(engine, panel.object(), "Bar", kTop, {30, -26}, {200, 32}, "rounded", Color(1, 1, 1, 0.25f));
    auto& fill = MakeImage(engine, bar.object(), "Fill", kLeft, {0, 0}, {200, 32}, "rounded", Color::Hex(0xff5a5a));
    fill.object().GetComponent<platform::UiRect>()->Stretch();
    auto* slider = bar.object().AddComponent<platform::Slider>();
    slider->interactable = false;  // it shows progress; the player does not drag it
    slider->fillRect = fill.object().GetComponent<platform::UiRect>();
    auto& label = MakeLabel(engine, panel.object(), "PlayerLeftTxt", kBottom, {0, 8}, {290, 56}, "", 34);
    label.wrap = false;

    auto* left = panel.object().AddComponent<LeftToKill>();
    left->KillSlider = slider;
    left->PlayerLeftTxt = &label;
    left->PlayersLeftSuffix = content.texts.hud.playersLeftSuffix;
    // The round start shows it in VS; it counts the rivals when it first appears.
    panel.object().SetActive(false);
    player.KillSlider = left;
}

// Comments pop up just above the slime, which the camera keeps near the screen's centre.
void BuildKillComments(platform::Engine& engine, const Content& content, SceneObject& hud) {
    const auto& t = content.tunables;
    auto& spot = MakeUi(engine, hud, "KillComments", kCenter, {0, 260}, {10, 10});
    auto* comments = spot.AddComponent<KillComments>();
    comments->Coments = content.texts.killComments;
    comments->CommentText = {
        "KillComment", [](platform::Engine& e, SceneObject* parent) -> SceneObject& {
            return MakeLabel(e, *parent, "Comment", kCenter, {0, 0}, {900, 130}, "", 84, Color::Hex(0xffe14d)).object();
        }};
    comments->popSeconds = t.ArenaHud.commentPopSeconds;
    comments->riseDistance = t.ArenaHud.commentRiseDistance;
    comments->showSeconds = t.ArenaHud.commentShowSeconds;
    comments->fadeSeconds = t.ArenaHud.commentFadeSeconds;
}

// A full-screen offer: a dimmed backdrop with a title, a question, a video button and a
// decline button (children 0 to 3, in that order), and the offer's countdown (child 4).
struct Offer {
    SceneObject* panel;
    platform::Button* video;
    platform::Button* decline;
    platform::Text* countdown;
};

Offer BuildOffer(platform::Engine& engine, SceneObject& canvas, const std::string& name, const std::string& title,
                 const std::string& question, const std::string& videoCaption, const std::string& declineCaption) {
    auto& back = MakeImage(engine, canvas, name, kCenter, {0, 0}, {1080, 1920}, "rounded", kDim);
    back.object().GetComponent<platform::UiRect>()->Stretch();
    back.raycastTarget = true;  // the round behind it takes no steering while the offer is open
    SceneObject& panel = back.object();
    MakeLabel(engine, panel, "Title", kCenter, {0, 420}, {900, 200}, title, 110, kHighlight);
    MakeLabel(engine, panel, "Question", kCenter, {0, 250}, {900, 160}, question, 60);
    auto& video = MakeButton(engine, panel, "VideoButton", kCenter, {0, -160}, {560, 160}, videoCaption, kVideoGreen);
    auto& decline =
        MakeButton(engine, panel, "NoThanksButton", kCenter, {0, -370}, {420, 110}, declineCaption, kDeclineGrey);
    auto& ring = MakeImage(engine, panel, "Countdown", kCenter, {0, 60}, {170, 170}, "circle", Color(0, 0, 0, 0.55f));
    auto& count = MakeLabel(engine, ring.object(), "Timer", kCenter, {0, 0}, {170, 170}, "", 100, kHighlight);
    panel.SetActive(false);
    return {&panel, &video, &decline, &count};
}

// At 00:46 the round timer shows a five-second countdown; then the frozen offer opens.
void BuildHalftime(platform::Engine& engine, const Content& content, slimeCharacter& player, SceneObject& hud) {
    const auto& texts = content.texts.hud;
    auto& canvas = MakeCanvas(engine, "HalftimeCanvas", 4);
    Offer offer = BuildOffer(engine, canvas, "halftimePanel", texts.halftimeTitle, texts.halftimeQuestion,
                             texts.halftimeVideoButton, texts.halftimeDeclineButton);
    auto* controller = offer.panel->AddComponent<HalftimeController>();
    controller->timerTxt = offer.countdown;
    platform::Ref<HalftimeController> ref = controller;
    offer.video->onClick.AddListener([ref] {
        if (auto* c = ref.get()) c->GetBiggerRV();
    });
    const bool declineAsksForAnInterstitial = content.tunables.ArenaHud.halftimeDeclineShowsInterstitial;
    offer.decline->onClick.AddListener([ref, declineAsksForAnInterstitial] {
        if (auto* c = ref.get()) c->NoThanks(declineAsksForAnInterstitial);
    });

    // Under the kills and best score, clear of the leaderboard down the left.
    auto& badge = MakeImage(engine, hud, "HalftimeTimer", kTopRight, {-30, -210}, {320, 160}, "rounded", kPanelBack);
    MakeLabel(engine, badge.object(), "Caption", kTop, {0, -8}, {310, 56}, texts.halftimeCountdownCaption, 32);
    auto& number = MakeLabel(engine, badge.object(), "timerTxt", kBottom, {0, 4}, {310, 100}, "", 88, kHighlight);
    auto* timer = badge.object().AddComponent<HalftimeTimer>();
    timer->timerTxt = &number;
    timer->halftimePanel = offer.panel;
    badge.object().SetActive(false);
    player.halftimePanel = &badge.object();
}

// When the round timer runs out: 30 more seconds for a video, declined when its countdown ends.
void BuildExtraTime(platform::Engine& engine, const Content& content, slimeCharacter& player) {
    const auto& texts = content.texts.hud;
    auto& canvas = MakeCanvas(engine, "OfferCanvas", 4);
    Offer offer = BuildOffer(engine, canvas, "increaseTimePanel", texts.extraTimeTitle, texts.extraTimeQuestion,
                             texts.extraTimeVideoButton, texts.extraTimeDeclineButton);
    auto* countdown = offer.panel->AddComponent<AskForTimeScript>();
    countdown->timerTxt = offer.countdown;
    countdown->slime = &player;
    platform::Ref<slimeCharacter> slime = &player;
    offer.video->onClick.AddListener([slime] {
        if (auto* s = slime.get()) s->RegisterResponse(true);
    });
    offer.decline->onClick.AddListener([slime] {
        if (auto* s = slime.get()) s->RegisterResponse(false);
    });
    player.increaseTimePanel = offer.panel;
}

}  // namespace

void BuildRoundHud(platform::Engine& engine, const Content& content, slimeCharacter& player, SceneObject& hud) {
    BuildKillsLeftBar(engine, content, player, hud);
    BuildKillComments(engine, content, hud);
    BuildHalftime(engine, content, player, hud);
    BuildExtraTime(engine, content, player);

    auto& clock = engine.CreateObject("LevelTime");
    auto* mapper = clock.AddComponent<levelTimeMapper>();
    mapper->_time = content.tunables.ArenaHud.levelTimeSeconds;
    mapper->autoStart = content.tunables.ArenaHud.levelTimeAutoStart;
}

}  // namespace game
