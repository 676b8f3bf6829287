/*
 * Builds the home screen's star bar, daily chest panel and fortune wheel panel as trees of images,
 * labels and buttons, and wires each to the behaviour that runs it. Settings flow one way:
 * builders copy them from content into the behaviour, then store references to the pieces they
 * made in its fields, and button presses come back as calls to its methods. The daily and wheel
 * behaviours sit on the managers object, apart from the panels that are switched on and off. The
 * star bar has to exist first, because the daily panel's manager is given a reference to it.
 */
#include "scenes/RewardScreens.h"

#include <fmt/format.h>

#include "scenes/Icons.h"
#include "scenes/SceneKit.h"
#include "economy/CoinsReward.h"
#include "economy/DailyRewardItemScript.h"
#include "economy/DailyRewardManager.h"
#include "economy/FortuneWheelScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "round/StarSystem.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

// Used as a tint for coin pictures, and also for titles, the star bar's fill and the stars on day
// cards.
constexpr Color kCoin = Color::Hex(0xffd23f);
constexpr Color kDim = Color(0.f, 0.f, 0.f, 0.72f);
constexpr Color kCard = Color::Hex(0x23284a);

// Binds a press to a member function that takes no arguments. The listener holds a Ref and asks it
// for the object on each press, so a button that outlives its behaviour does nothing instead of
// calling through a stale pointer.
template <class B, class M>
void OnClick(platform::Button& button, B* behaviour, M method) {
    platform::Ref<B> ref = behaviour;
    button.onClick.AddListener([ref, method] {
        if (auto* b = ref.get()) (b->*method)();
    });
}

// A full-screen dim with a card in the middle: the frame of a popup panel.
SceneObject& MakePopup(platform::Engine& engine, SceneObject& canvas, const char* name, Vec2 cardSize,
                       SceneObject** card) {
    // The dim is the parent of the card, so switching the returned object on or off takes the
    // whole popup with it. Callers put their content on the card, or on the dim itself when it
    // must cover the full screen.
    auto& dim = MakeImage(engine, canvas, name, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", kDim);
    dim.raycastTarget = true;  // the home screen below takes no presses while it is open
    auto& c = MakeImage(engine, dim.object(), "Card", {0.5f, 0.5f}, {0, 0}, cardSize, "panel", kCard);
    c.object().AddComponent<platform::Shadow>()->effectDistance = {0, -10};
    *card = &c.object();
    // Two results come back: the dim as the return value and the card through the pointer, which
    // is written without a check and so must not be null.
    return dim.object();
}

}  // namespace

// The engine is not needed here, since nothing is created until the prefab's function runs and
// that is handed an engine of its own.
CoinsReward& AddCoinBurst(platform::Engine& /*engine*/, SceneObject& on, SceneObject* destination, SceneObject* parent,
                          int coins) {
    auto* burst = on.AddComponent<CoinsReward>();
    // A prefab is a name and a function that makes one coin under the parent it is given. The
    // function captures nothing, so it does not depend on any object of this call still being
    // around.
    burst->rewardPrefab = {
        "Coin", [](platform::Engine& e, SceneObject* under) -> SceneObject& {
            return MakeImage(e, *under, "Coin", {0.5f, 0.5f}, {0, 0}, {64, 64}, "coin", kCoin).object();
        }};
    burst->destinaion = destination;
    burst->parent = parent;
    // The number of coins in the burst, not the money won: callers pass coinsPerBurst here and
    // keep the reward amount elsewhere.
    burst->amount = coins;
    return *burst;
}

// Lays out a panel with the slider on the left and three stars on the right, then puts the
// StarSystem on the panel and gives it the slider, the label and the stars.
StarSystem& BuildStarBar(platform::Engine& engine, const Content& content, SceneObject& parent) {
    const auto& colours = content.economy.starColors;
    auto& panel =
        MakeImage(engine, parent, "StarBar", {0.5f, 1}, {0, -345}, {640, 96}, "rounded", Color(0, 0, 0, 0.35f));
    auto& track =
        MakeImage(engine, panel.object(), "Slider", {0, 0.5f}, {24, 0}, {400, 34}, "rounded", Color(1, 1, 1, 0.18f));
    auto& fill = MakeImage(engine, track.object(), "Fill", {0, 0.5f}, {0, 0}, {400, 34}, "rounded", kCoin);
    fill.object().GetComponent<platform::UiRect>()->Stretch();  // the slider moves its anchors
    auto* slider = track.object().AddComponent<platform::Slider>();
    slider->fillRect = fill.object().GetComponent<platform::UiRect>();
    // The text is only a starting value and is not worked out from starMaxPoints, which goes to
    // the behaviour below.
    auto& value = MakeLabel(engine, track.object(), "ValueText", {0.5f, 0.5f}, {0, 0}, {400, 34}, "0/100", 28);

    auto* bar = panel.object().AddComponent<StarSystem>();
    bar->slider = slider;
    bar->valueText = &value;
    bar->MaxPoints = content.economy.starMaxPoints;
    bar->manualVal = content.tunables.StarSystem.manualVal;
    // The colours must be set before the stars are made, because each star takes its first tint
    // from bar->DisableColor.
    bar->EnabledColor = ToColor(colours.EnabledColor);
    bar->DisableColor = ToColor(colours.DisableColor);
    bar->Bronze = ToColor(colours.Bronze);
    bar->Silver = ToColor(colours.Silver);
    bar->Gold = ToColor(colours.Gold);
    // Pointers to the three separate star fields, so that one loop can make the images and fill
    // the fields in order.
    platform::Ref<platform::Image>* row[3] = {&bar->Star1, &bar->Star2, &bar->Star3};
    for (int k = 0; k < 3; ++k) {
        // Offsets from the panel's right edge are -174, -112 and -50. The step of 62 leaves a gap
        // of 4 between stars 58 wide.
        auto& star = MakeImage(engine, panel.object(), fmt::format("Star{}", k + 1), {1, 0.5f},
                               {-174.f + 62.f * static_cast<float>(k), 0}, {58, 58}, "star", bar->DisableColor);
        star.preserveAspect = true;
        *row[k] = &star;
    }
    return *bar;
}

namespace {

// Builds the popup, one card per entry in daily.days, the chest button and the close button, and
// returns the manager. The caller reads the panel back from the manager's panelGO, so that field
// has to be set here.
DailyRewardManager& BuildDailyPanel(platform::Engine& engine, const Content& content, SceneObject& canvas,
                                    SceneObject& managers, SceneObject& cashCounter, StarSystem& starBar) {
    const auto& daily = content.economy.daily;
    const auto& words = content.texts.rewards;
    SceneObject* card = nullptr;
    auto& panel = MakePopup(engine, canvas, "DailyRewardPanel", {940, 1180}, &card);
    MakeLabel(engine, *card, "Title", {0.5f, 1}, {0, -40}, {860, 100}, words.DailyTitle, 68, kCoin);
    // A child of the canvas, not of the popup, so coins created under it are not part of the panel
    // that the close button switches off.
    auto& coins = MakeUi(engine, canvas, "DailyCoins", {0.5f, 0.5f}, {0, 0}, {10, 10});

    auto* manager = managers.AddComponent<DailyRewardManager>();
    // The colours are copied before the loop below, which reads bgImgClr and dayImgClr back from
    // the manager to tint each new card.
    manager->bgImgClr = ToColor(daily.colors.bgImgClr);
    manager->bgShadowClr = ToColor(daily.colors.bgShadowClr);
    manager->dayImgClr = ToColor(daily.colors.dayImgClr);
    manager->dayShadowClr = ToColor(daily.colors.dayShadowClr);
    manager->brightBgClr = ToColor(daily.colors.brightBgClr);
    manager->brightShadowClr = ToColor(daily.colors.brightShadowClr);
    manager->msToWait = daily.msToWait;
    manager->panelGO = &panel;
    manager->starSystem = &starBar;
    manager->coinsDestination = &cashCounter;
    manager->coinsParent = &coins;

    // The days in rows of four, each a card with its day, its prize and its mark.
    const int count = static_cast<int>(daily.days.size());
    const int perRow = 4;
    for (int k = 0; k < count; ++k) {
        const auto& day = daily.days[static_cast<std::size_t>(k)];
        const int row = k / perRow, column = k % perRow;
        // A short last row is centred by its own length. With seven days, the first row has x =
        // -315, -105, 105 and 315; day index 4 starts row 1 with inRow = 3, giving x = -210, 0 and
        // 210.
        const int inRow = std::min(perRow, count - row * perRow);
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * 210;
        // Rows sit at y = 260 and -40. A ninth day would begin a third row at -340, which is where
        // the chest button is, so the card has room for eight days.
        const float y = 260 - static_cast<float>(row) * 300;
        auto& bg = MakeImage(engine, *card, fmt::format("Day{}", k), {0.5f, 0.5f}, {x, y}, {190, 270}, "panel",
                             manager->bgImgClr);
        auto* bgShadow = bg.object().AddComponent<platform::Shadow>();
        bgShadow->effectDistance = {0, -8};
        auto& dayImg =
            MakeImage(engine, bg.object(), "DayLabel", {0.5f, 1}, {0, -10}, {170, 56}, "rounded", manager->dayImgClr);
        auto* dayShadow = dayImg.object().AddComponent<platform::Shadow>();
        // The pattern comes from content, so it is only checked when it runs: fmt throws on a
        // malformed one or on one that asks for more than the single number passed. Players see
        // days from 1, while ids and object names count from 0.
        MakeLabel(engine, dayImg.object(), "Text", {0.5f, 0.5f}, {0, 0}, {170, 56},
                  fmt::format(fmt::runtime(words.DayLabel), k + 1), 34);

        auto& prize = MakeUi(engine, bg.object(), "Prize", {0.5f, 0.5f}, {0, 0}, {120, 120});
        // For a skin day rewardAmount is the skin's id rather than a quantity. That is why it
        // picks the picture here and why the label below reads SKIN instead of the number.
        const std::string sprite = day.rewardType == DailyRewardType::cash    ? std::string("coin")
                                   : day.rewardType == DailyRewardType::stars ? std::string("star")
                                                                              : SkinSprite(day.rewardAmount);
        // A skin's picture keeps its own colours under a white tint, while the coin and star
        // pictures are coloured by the tint.
        const Color tint = day.rewardType == DailyRewardType::skin ? Color::White() : kCoin;
        auto& picture = MakeImage(engine, prize, "Picture", {0.5f, 0.5f}, {0, 4}, {100, 100}, sprite, tint);
        picture.preserveAspect = true;
        const std::string amount = day.rewardType == DailyRewardType::skin ? std::string("SKIN")
                                                                           : std::to_string(day.rewardAmount);
        MakeLabel(engine, bg.object(), "Amount", {0.5f, 0}, {0, 46}, {180, 50}, amount, 38);
        // Tick and cross share one corner and would overlap if both were visible. The item
        // receives both, and which one shows is not decided here.
        auto& tick = MakeImage(engine, bg.object(), "Tick", {1, 0}, {-14, 10}, {48, 48}, "tick", Color::Hex(0x35c759));
        auto& cross =
            MakeImage(engine, bg.object(), "Cross", {1, 0}, {-14, 10}, {40, 40}, "cross", Color(1, 1, 1, 0.25f));

        auto* item = bg.object().AddComponent<DailyRewardItemScript>();
        item->id = k;
        item->rewardType = day.rewardType;
        item->rewardAmount = day.rewardAmount;
        // This is the holder around the picture, set for every kind of reward in spite of the
        // field's name. Only on cash days does it also carry a coin burst, so code that looks for
        // one must expect none on the others.
        item->cashImage = &prize;
        item->tickImg = &tick.object();
        item->crossImg = &cross.object();
        item->bgImg = &bg;
        item->dayImg = &dayImg;
        item->bgShadow = bgShadow;
        item->dayShadow = dayShadow;
        if (day.rewardType == DailyRewardType::cash)
            AddCoinBurst(engine, prize, &cashCounter, &coins, daily.coinsPerBurst);
        // Added in day order, so an item's place in the list equals its id.
        manager->items.push_back(item);
    }

    auto& chest = MakeButton(engine, *card, "ChestButton", {0.5f, 0}, {0, 250}, {460, 150}, words.OpenChest,
                             Color::Hex(0xf2994a));
    // Shut until the manager has looked at the clock: it opens the chest once its wait is over.
    chest.interactable = false;
    manager->chestButton = &chest;
    OnClick(chest, manager, &DailyRewardManager::ChectClick);
    manager->timerTxt = &MakeLabel(engine, *card, "TimerText", {0.5f, 0}, {0, 120}, {800, 110}, words.ChestReady, 40);
    auto& close = MakeButton(engine, *card, "CloseButton", {1, 1}, {-20, -20}, {96, 96}, "", Color::Hex(0xeb5757));
    MakeImage(engine, close.object(), "Icon", {0.5f, 0.5f}, {0, 0}, {56, 56}, "cross", Color::White());
    // The listener needs only the panel, so it holds a reference to that and leaves the manager
    // out. Closing hides the popup and changes nothing else.
    platform::Ref<SceneObject> panelRef = &panel;
    close.onClick.AddListener([panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(false);
    });
    return *manager;
}

// Builds the wheel, its three bottom buttons and the prize panel that covers them, and returns the
// script with its references filled in. As with the daily panel, the caller takes the panel from
// panelGO.
FortuneWheelScript& BuildWheelPanel(platform::Engine& engine, const Content& content, SceneObject& canvas,
                                    SceneObject& managers, SceneObject& cashCounter) {
    const auto& wheel = content.economy.wheel;
    const auto& words = content.texts.rewards;
    SceneObject* card = nullptr;
    auto& panel = MakePopup(engine, canvas, "FortuneWheelPanel", {980, 1400}, &card);
    MakeLabel(engine, *card, "Title", {0.5f, 1}, {0, -40}, {900, 100}, words.WheelTitle, 72, kCoin);
    auto& coins = MakeUi(engine, canvas, "WheelCoins", {0.5f, 0.5f}, {0, 0}, {10, 10});

    auto* script = managers.AddComponent<FortuneWheelScript>();
    script->panelGO = &panel;
    script->rotateSpeed = wheel.rotateSpeed;
    script->deacceleration = wheel.deacceleration;
    script->minRotateSpeed = wheel.minRotateSpeed;
    script->maxRotateSpeed = wheel.maxRotateSpeed;
    script->loadAtLevel = wheel.loadAtLevel;

    // The wheel: six wedges (radial fills of a disc), a marker in the middle of each.
    constexpr float kRadius = 360;
    static constexpr unsigned kWedgeColours[6] = {0xffd23f, 0xeb5757, 0x35c759, 0x2f80ed, 0xff7eb6, 0x7fd6ff};
    // The rim stays still and only the rotator inside it is handed over for turning. At 760 across
    // against the wheel's 720, it shows as a border 20 wide.
    auto& rim = MakeImage(engine, *card, "Rim", {0.5f, 0.5f}, {0, 60}, {2 * kRadius + 40, 2 * kRadius + 40}, "circle",
                          Color::Hex(0xfff3b0));
    auto& rotator = MakeUi(engine, rim.object(), "Rotator", {0.5f, 0.5f}, {0, 0}, {2 * kRadius, 2 * kRadius});
    script->rotator = &rotator;
    // These three arrays and kWedgeColours share one order: yellow, red, green, blue, pink, light
    // blue. Segments are matched to them by position, and segment.color only names the objects, so
    // content must list its segments in this same order.
    platform::Ref<SceneObject>* markers[6] = {&script->yellowT, &script->redT,  &script->greenT,
                                              &script->blueT,   &script->pinkT, &script->lBlueT};
    FortuneWheelScript::Rewards* kinds[6] = {&script->yellowReward, &script->redReward,  &script->greenReward,
                                             &script->blueReward,   &script->pinkReward, &script->lBlueReward};
    int* amounts[6] = {&script->yellowAmount, &script->redAmount,  &script->greenAmount,
                       &script->blueAmount,   &script->pinkAmount, &script->lBlueAmount};
    for (int k = 0; k < 6; ++k) {
        // The loop reads exactly six segments, so content must supply at least that many.
        const auto& segment = wheel.segments[static_cast<std::size_t>(k)];
        auto& wedge = MakeImage(engine, rotator, fmt::format("Wedge_{}", segment.color), {0.5f, 0.5f}, {0, 0},
                                {2 * kRadius, 2 * kRadius}, "circle", Color::Hex(kWedgeColours[k]));
        wedge.type = platform::Image::Type::Filled;
        wedge.fillMethod = platform::Image::FillMethod::Radial360;
        wedge.fillOrigin = 2;  // from the top, clockwise
        // A sixth of the disc is 60 degrees. Turning wedge k by -60 * k sets them edge to edge
        // clockwise: wedge 0 covers 0 to 60 degrees from the top, wedge 1 covers 60 to 120.
        wedge.setFillAmount(1.f / 6);
        wedge.transform().setLocalEulerAngles({0, 0, -60.f * static_cast<float>(k)});
        // The marker sits in the middle of the wedge, two thirds out.
        const float angle = glm::radians(90.f - 60.f * static_cast<float>(k) - 30.f);
        // The middle of wedge 0 is 30 degrees clockwise from the top, an angle of 60, which puts
        // its marker at about (119, 206). For wedge 1 the angle is 0 and the marker is at about
        // (238, 0).
        const Vec2 at = Vec2(std::cos(angle), std::sin(angle)) * (kRadius * 0.66f);
        auto& marker = MakeUi(engine, rotator, fmt::format("{}T", segment.color), {0.5f, 0.5f}, at, {150, 150});
        // Comes to -30 - 60 * k, which points the marker's top away from the hub. Wedge 1, to the
        // right of the centre, is turned by -90, so its prize reads upright once that wedge has
        // come round to the top.
        marker.transform().setLocalEulerAngles({0, 0, 90.f - 60.f * static_cast<float>(k) - 30.f - 90.f});
        *markers[k] = &marker;
        *kinds[k] = segment.reward;
        *amounts[k] = segment.amount;
        switch (segment.reward) {
            case WheelReward::cash:
                MakeImage(engine, marker, "Coin", {0.5f, 0.5f}, {0, 28}, {70, 70}, "coin", kCoin).preserveAspect = true;
                MakeLabel(engine, marker, "Amount", {0.5f, 0.5f}, {0, -34}, {150, 50}, std::to_string(segment.amount),
                          40);
                // The burst sits on the marker itself, so only cash markers have one.
                AddCoinBurst(engine, marker, &cashCounter, &coins, wheel.coinsPerBurst);
                break;
            case WheelReward::points:
                MakeImage(engine, marker, "Star", {0.5f, 0.5f}, {0, 28}, {70, 70}, "star", Color::White())
                    .preserveAspect = true;
                MakeLabel(engine, marker, "Amount", {0.5f, 0.5f}, {0, -34}, {150, 50}, std::to_string(segment.amount),
                          40);
                break;
            case WheelReward::skin: {
                // As on the day cards, the amount of a skin segment is the skin's id, so it
                // chooses a picture and gets no number label.
                auto& blob = MakeImage(engine, marker, "Skin", {0.5f, 0.5f}, {0, 0}, {110, 110},
                                       SkinSprite(segment.amount), Color::White());
                blob.preserveAspect = true;
                if (k == 0)
                    script->yellowImg = &blob;
                else if (!script->greenImg)
                    script->greenImg = &blob;
                break;
            }
        }
    }
    // Hub and pin are children of the rim, not of the rotator, so they keep still while the wedges
    // turn beneath them.
    auto& hub =
        MakeImage(engine, rim.object(), "Hub", {0.5f, 0.5f}, {0, 0}, {120, 120}, "circle", Color::Hex(0xfff3b0));
    hub.raycastTarget = false;
    auto& pin = MakeImage(engine, rim.object(), "Pin", {0.5f, 1}, {0, 30}, {90, 110}, "triangle", Color::White());
    pin.transform().setLocalEulerAngles({0, 0, 180});  // points down into the wheel
    script->pinGO = &pin.object();

    auto& spin =
        MakeButton(engine, *card, "SpinButton", {0.5f, 0}, {0, 120}, {460, 150}, words.Spin, Color::Hex(0x35c759));
    OnClick(spin, script, &FortuneWheelScript::SpinButton);
    // This button and the close button share the strip where Spin sits: they span -400 to 0 and 40
    // to 400, and Spin spans -230 to 230. Both start hidden so that they do not lie over it.
    auto& spinRV = MakeButton(engine, *card, "SpinRVButton", {0.5f, 0}, {-200, 120}, {400, 150}, words.SpinAgain,
                              Color::Hex(0xff9f1c));
    // A play mark on the left and the caption beside it on one line.
    auto& spinMark =
        MakeImage(engine, spinRV.object(), "VideoMark", {0, 0.5f}, {48, 0}, {56, 64}, "triangle", Color::White());
    spinMark.preserveAspect = true;
    spinMark.object().GetComponent<platform::UiRect>()->pivot = {0.5f, 0.5f};  // turns about its middle
    spinMark.transform().setLocalEulerAngles({0, 0, -90});                     // a play mark points right
    // Relies on MakeButton having added its caption as the first child, before the play mark. The
    // caption moves right and is narrowed to 300 of the button's 400 so that it leaves room for
    // the mark.
    if (auto* caption = spinRV.object().child(0)) {
        caption->GetComponent<platform::UiRect>()->setAnchoredPosition(Vec2(38, 0));
        caption->GetComponent<platform::UiRect>()->sizeDelta = {300, 150};
        caption->GetComponent<platform::Text>()->fontSize = 44;
    }
    OnClick(spinRV, script, &FortuneWheelScript::SpinRVBtn);
    spinRV.object().SetActive(false);
    auto& noThanks = MakeButton(engine, *card, "NoThanksButton", {0.5f, 0}, {220, 120}, {360, 150}, words.Close,
                                Color::Hex(0x59607f));
    OnClick(noThanks, script, &FortuneWheelScript::NoThanksBtn);
    noThanks.object().SetActive(false);
    script->spinBtn = &spin.object();
    script->spinBtnRV = &spinRV.object();
    script->noThanksBtn = &noThanks.object();

    // The prize panel over the wheel: a turning light, the prize and its buttons.
    auto& prize =
        MakeImage(engine, panel, "PrizePanel", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", Color(0, 0, 0, 0.6f));
    // The prize panel hangs on the dim, not on the card, so it covers the full screen. While it is
    // up, it takes the presses that would otherwise reach the wheel's buttons.
    prize.raycastTarget = true;
    auto& light = MakeImage(engine, prize.object(), "AwardLight", {0.5f, 0.5f}, {0, 200}, {760, 760}, "star",
                            Color(1.f, 0.9f, 0.4f, 0.45f));
    light.preserveAspect = true;
    script->awardLight = &light.object();
    script->skinBGImg = &prize.object();
    // Makes a full-size view holding just the picture, shared by the cash and points prizes. Each
    // caller adds its own amount and buttons to the view it gets back.
    auto prizeView = [&](const char* name, const char* sprite, Color colour) -> SceneObject& {
        auto& view = MakeUi(engine, prize.object(), name, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        MakeImage(engine, view, "Picture", {0.5f, 0.5f}, {0, 200}, {300, 300}, sprite, colour).preserveAspect = true;
        return view;
    };
    auto& cashView = prizeView("CashPrize", "coin", kCoin);
    script->cashRewTxt = &MakeLabel(engine, cashView, "Amount", {0.5f, 0.5f}, {0, -40}, {600, 110}, "0", 90);
    auto& claimCash = MakeButton(engine, cashView, "ClaimCashButton", {0.5f, 0.5f}, {0, -230}, {480, 150},
                                 words.ClaimVideo, Color::Hex(0xff9f1c));
    OnClick(claimCash, script, &FortuneWheelScript::ClaimCashBtn);
    auto& plainCash = MakeButton(engine, cashView, "NoThanksCashButton", {0.5f, 0.5f}, {0, -400}, {360, 110},
                                 words.NoThanks, Color::Hex(0x59607f));
    OnClick(plainCash, script, &FortuneWheelScript::NoThanksCashBtn);

    auto& pointsView = prizeView("PointsPrize", "star", Color::White());
    script->pointsRewTxt = &MakeLabel(engine, pointsView, "Amount", {0.5f, 0.5f}, {0, -40}, {600, 110}, "0", 90);
    auto& claimPoints = MakeButton(engine, pointsView, "ClaimPointsButton", {0.5f, 0.5f}, {0, -230}, {480, 150},
                                   words.ClaimVideo, Color::Hex(0xff9f1c));
    OnClick(claimPoints, script, &FortuneWheelScript::ClaimPointsBtn);
    auto& plainPoints = MakeButton(engine, pointsView, "NoThanksPointsButton", {0.5f, 0.5f}, {0, -400}, {360, 110},
                                   words.NoThanks, Color::Hex(0x59607f));
    OnClick(plainPoints, script, &FortuneWheelScript::NoThanksPointsBtn);

    // Built without prizeView because the script needs a reference to the picture itself, and
    // prizeView returns only the view. The circle is what the picture holds until another is set.
    auto& skinView = MakeUi(engine, prize.object(), "SkinPrize", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    script->displayImg =
        &MakeImage(engine, skinView, "Picture", {0.5f, 0.5f}, {0, 200}, {360, 360}, "circle", Color::White());
    script->displayImg->preserveAspect = true;
    auto& equip = MakeButton(engine, skinView, "EquipSkinButton", {0.5f, 0.5f}, {0, -230}, {480, 150}, words.Equip,
                             Color::Hex(0x35c759));
    OnClick(equip, script, &FortuneWheelScript::EquipSkinBtn);
    auto& keep = MakeButton(engine, skinView, "NoThanksSkinButton", {0.5f, 0.5f}, {0, -400}, {360, 110}, words.NoThanks,
                            Color::Hex(0x59607f));
    OnClick(keep, script, &FortuneWheelScript::NoThanksSkinBtn);
    // The three views lie on top of each other and are all left active here. Only their parent is
    // hidden below, so whoever shows the prize panel must also choose which view is visible.
    script->cashObj = &cashView;
    script->pointsObj = &pointsView;
    script->skinObj = &skinView;
    prize.object().SetActive(false);
    return *script;
}

}  // namespace

// Builds both panels on the canvas, adds the chest's button to the home panel and returns the
// panels switched off. The wheel gets no opening button here: the caller has its panel in the
// result, and the script holds it in panelGO.
RewardScreens BuildRewardScreens(platform::Engine& engine, const Content& content, SceneObject& canvas,
                                 SceneObject& homePanel, SceneObject& managers, SceneObject& cashCounter,
                                 StarSystem& starBar) {
    RewardScreens screens;
    auto* daily = &BuildDailyPanel(engine, content, canvas, managers, cashCounter, starBar);
    screens.dailyPanel = daily->panelGO.get();
    screens.wheelPanel = BuildWheelPanel(engine, content, canvas, managers, cashCounter).panelGO.get();

    // The chest's way in from the home screen, under the free-cash offer.
    auto& open =
        MakeButton(engine, homePanel, "DailyRewardButton", {1, 1}, {-30, -260}, {150, 150}, "", Color::Hex(0x8e5a2b));
    // A chest: a lid band and a lock on the brown box.
    MakeImage(engine, open.object(), "Band", {0.5f, 0.5f}, {0, 18}, {150, 16}, "rect", kCoin);
    MakeImage(engine, open.object(), "Lock", {0.5f, 0.5f}, {0, 4}, {54, 54}, "lock", kCoin).preserveAspect = true;
    // A Ref is captured rather than the screens struct, which is a local returned by value and
    // gone from here by the time the button is pressed.
    platform::Ref<SceneObject> panelRef = screens.dailyPanel;
    open.onClick.AddListener([panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(true);
    });
    // Both pointers are used without a check, which holds because each builder sets panelGO before
    // it returns. The panels are hidden last, once everything in them has been built and wired.
    screens.dailyPanel->SetActive(false);
    screens.wheelPanel->SetActive(false);
    return screens;
}

}  // namespace game
