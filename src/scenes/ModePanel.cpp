/*
 * Builds two hidden full-screen layers on the home canvas, a panel with one row per game mode and
 * a popup that presents a single mode, plus the home screen button that opens the panel. Each
 * row's widgets are collected in an array first and then handed to the GameModesUIManager on the
 * panel's root, whose methods the row buttons call. The popup's controller needs a pointer to that
 * manager, so the panel is built before the popup, and the UpgradeManager receives the finished
 * popup last. Button listeners outlive the build, so they hold Refs and test them before each use.
 */
#include "scenes/ModePanel.h"

#include "scenes/SceneKit.h"
#include "economy/UpgradeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "economy/GameModesUIManager.h"
#include "economy/ModePopupController.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {

// The look of each mode's picture: a shape and its colour.
struct ModeLook {
    const char* name;
    const char* sprite;
    unsigned color;
};
// The index is the mode's number throughout the build: it picks the look, the entry in modeNames
// and the row. The popup reads entries 1 and 2 directly, so reordering this table means changing
// those uses too.
constexpr ModeLook kLooks[3] = {
    {"ClassicButton", "crown", 0x35c759},
    {"TimeButton", "ring", 0x2f80ed},
    {"VersusButton", "skull", 0xeb5757},
};

// Carries a row's widgets from the loop that makes them to the manager's fields. hint and hand
// stay null in row 0, which gets neither.
struct ModeRow {
    platform::Button* button;
    SceneObject* tick;
    SceneObject* lock;
    SceneObject* display;
    SceneObject* hint;
    SceneObject* hand;
};

// A dimmed full-screen layer that takes the presses meant for what lies behind it.
SceneObject& MakeModal(platform::Engine& engine, SceneObject& canvas, const std::string& name) {
    auto& dim = MakeImage(engine, canvas, name, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", Color(0, 0, 0, 0.55f));
    dim.raycastTarget = true;
    return dim.object();
}

}  // namespace

// Reads modeNames at 0, 1 and 2 without a check, so the content must supply three names. The
// manager keeps the address of `upgrade`, which therefore has to stay valid for as long as the
// panel uses it. Calling this again would point upgrade.modePopup at the newer popup.
void BuildModePanel(platform::Engine& engine, const Content& content, SceneObject& canvas, SceneObject& homePanel,
                    UpgradeManager& upgrade) {
    const HomeTexts& words = content.texts.home;

    // --- the panel ---
    auto& panelRoot = MakeModal(engine, canvas, "ModePanel");
    auto& card =
        MakeImage(engine, panelRoot, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1240}, "rounded", Color::Hex(0x2b2f55, 0.97f));
    MakeLabel(engine, card.object(), "Title", {0.5f, 1}, {0, -40}, {800, 100}, words.modePanelTitle, 64);
    ModeRow rows[3]{};
    for (int m = 0; m < 3; ++m) {
        const ModeLook& look = kLooks[m];
        // Rows step down by 330 and are 290 high, so the offsets are -190, -520 and -850 with a
        // gap of 40 between rows.
        auto& button = MakeButton(engine, card.object(), look.name, {0.5f, 1}, {0, -190.f - 330.f * m}, {780, 290}, "",
                                  Color::Hex(0x3d4277));
        // The caption is empty and the row adds its own left-aligned name, so the child that
        // MakeButton supplied is switched off. It is found by position, which ties this line to
        // MakeButton creating at least one child.
        button.object().child(0)->SetActive(false);
        auto& display = MakeImage(engine, button.object(), "Display", {0, 0.5f}, {40, 0}, {190, 190}, look.sprite,
                                  Color::Hex(look.color));
        MakeLabel(engine, button.object(), "Name", {0, 0.5f}, {270, 30}, {420, 90}, content.texts.modeNames[m], 60)
            .alignment = platform::TextAlignment::MiddleLeft;
        auto& tick =
            MakeImage(engine, button.object(), "Tick", {1, 0.5f}, {-40, 0}, {110, 110}, "tick", Color::Hex(0x35c759));
        // The lock lies centred over the mode's picture: measured from the button's left edge, 75
        // + 60 and 40 + 95 both give 135. Move or resize one and the other has to follow.
        auto& lock =
            MakeImage(engine, button.object(), "Lock", {0, 0.5f}, {75, 0}, {120, 120}, "lock", Color::Hex(0xffd23f));
        rows[m] = {&button, &tick.object(), &lock.object(), &display.object(), nullptr, nullptr};
        // Only modes 1 and 2 have an unlock hint and a pointing hand; row 0 keeps the null
        // pointers set above.
        if (m > 0) {
            auto& hint = MakeLabel(engine, button.object(), "Hint", {0, 0.5f}, {270, -45}, {480, 70},
                                   m == 1 ? content.texts.timeUnlockHint : content.texts.versusUnlockHint, 38,
                                   Color::Hex(0xfff3b0));
            hint.alignment = platform::TextAlignment::MiddleLeft;
            auto& hand =
                MakeImage(engine, button.object(), "Hand", {1, 0.5f}, {-150, 0}, {100, 100}, "arrow", Color::White());
            hand.object().transform().setLocalEulerAngles({0, 0, 180});  // points at the button's name
            hand.object().SetActive(false);
            rows[m].hint = &hint.object();
            rows[m].hand = &hand.object();
        }
    }
    auto& close =
        MakeButton(engine, card.object(), "CloseButton", {1, 1}, {-20, -20}, {110, 110}, "", Color::Hex(0xeb5757));
    MakeImage(engine, close.object(), "Icon", {0.5f, 0.5f}, {0, 0}, {70, 70}, "cross", Color::White());

    auto* modes = panelRoot.AddComponent<GameModesUIManager>();
    modes->timeUnlock = content.tunables.GameModesUIManager.timeUnlock;
    modes->versusUnlock = content.tunables.GameModesUIManager.versusUnlock;
    modes->upgrade = &upgrade;
    modes->tickOne = rows[0].tick, modes->lockOne = rows[0].lock, modes->displayOne = rows[0].display;
    modes->tickTwo = rows[1].tick, modes->lockTwo = rows[1].lock, modes->displayTwo = rows[1].display;
    modes->tickThree = rows[2].tick, modes->lockThree = rows[2].lock, modes->displayThree = rows[2].display;
    // The numbering shifts here: Text1 and handOne belong to row 1, while tickOne and lockOne
    // belong to row 0.
    modes->Text1 = rows[1].hint, modes->Text2 = rows[2].hint;
    modes->handOne = rows[1].hand, modes->handTwo = rows[2].hand;
    platform::Ref<GameModesUIManager> modesRef = modes;
    // The outer lambda may capture by reference because it runs only during the build. The
    // listener it adds runs later, so it copies the Ref and the method pointer instead.
    auto bind = [&](platform::Button* button, void (GameModesUIManager::*method)()) {
        button->onClick.AddListener([modesRef, method] {
            if (auto* m = modesRef.get()) (m->*method)();
        });
    };
    bind(rows[0].button, &GameModesUIManager::ClassicButton);
    bind(rows[1].button, &GameModesUIManager::TimeButton);
    bind(rows[2].button, &GameModesUIManager::VersusButton);
    platform::Ref<SceneObject> panelRef = &panelRoot;
    close.onClick.AddListener([panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(false);
    });
    panelRoot.SetActive(false);

    // --- the home screen's way in ---
    auto& open = MakeButton(engine, homePanel, "ModeButton", {1, 1}, {-30, -470}, {220, 100}, words.modesButton,
                            Color::Hex(0x5b6cff));
    // The panel is a child of the canvas and not of homePanel, so this button reaches it through
    // the same Ref the close button uses.
    open.onClick.AddListener([panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(true);
    });

    // --- the popup that introduces a mode ---
    auto& popupRoot = MakeModal(engine, canvas, "ModePopup");
    auto& popupCard =
        MakeImage(engine, popupRoot, "Card", {0.5f, 0.5f}, {0, 0}, {820, 1000}, "rounded", Color::Hex(0x2b2f55, 0.97f));
    MakeLabel(engine, popupCard.object(), "Title", {0.5f, 1}, {0, -50}, {760, 100}, words.modePopupTitle, 68,
              Color::Hex(0xfff3b0));
    // Shares its centre with the picture below, so turning it does not shift it off the picture.
    // At 460 against 260 it shows 100 beyond each side.
    auto& glow = MakeImage(engine, popupCard.object(), "Award", {0.5f, 0.5f}, {0, 90}, {460, 460}, "star",
                           Color::Hex(0xffd23f, 0.45f));
    // Picture and name start out as mode 1. The controller is given the looks and names of modes 1
    // and 2, so one popup serves both.
    auto& picture = MakeImage(engine, popupCard.object(), "Display", {0.5f, 0.5f}, {0, 90}, {260, 260},
                              kLooks[1].sprite, Color::Hex(kLooks[1].color));
    auto& modeName = MakeLabel(engine, popupCard.object(), "ModeText", {0.5f, 0.5f}, {0, -210}, {700, 110},
                               content.texts.modeNames[1], 84);
    auto& tryNow = MakeButton(engine, popupCard.object(), "TryNowButton", {0.5f, 0}, {0, 60}, {480, 150}, words.tryNow,
                              Color::Hex(0x35c759));
    auto& popupClose =
        MakeButton(engine, popupCard.object(), "CloseButton", {1, 1}, {-20, -20}, {110, 110}, "", Color::Hex(0xeb5757));
    MakeImage(engine, popupClose.object(), "Icon", {0.5f, 0.5f}, {0, 0}, {70, 70}, "cross", Color::White());
    auto* popup = popupRoot.AddComponent<ModePopupController>();
    popup->awardImage = &glow.object();
    popup->awardRotationSpeed = content.tunables.ModePopupController.awardRotationSpeed;
    popup->modeText = &modeName;
    popup->displayImg = &picture;
    // Taken from the same table as the rows, so a mode looks alike in the panel and in the popup.
    popup->timeDisplay = kLooks[1].sprite, popup->timeColor = Color::Hex(kLooks[1].color);
    popup->vsDisplay = kLooks[2].sprite, popup->vsColor = Color::Hex(kLooks[2].color);
    popup->timeName = content.texts.modeNames[1];
    popup->vsName = content.texts.modeNames[2];
    popup->modePanel = modes;
    platform::Ref<ModePopupController> popupRef = popup;
    tryNow.onClick.AddListener([popupRef] {
        if (auto* p = popupRef.get()) p->TryNowButton();
    });
    platform::Ref<SceneObject> popupObject = &popupRoot;
    // Closing only hides the popup and never goes through the controller, unlike the try-now
    // button.
    popupClose.onClick.AddListener([popupObject] {
        if (auto* p = popupObject.get()) p->SetActive(false);
    });
    popupRoot.SetActive(false);
    // Handed over last, when the popup is fully wired and already hidden.
    upgrade.modePopup = popup;
}

}  // namespace game
