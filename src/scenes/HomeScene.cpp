/*
 * Builds the home menu in one pass: a plaza, the slime on a stand with its camera, the canvas, and
 * the managers that drive it. BuildHomeScene runs the builders in dependency order and passes
 * engine objects by reference from one to the next. BuildHomeScreen creates the widgets and
 * returns their pointers in a HomeScreen, which AddHomeManagers and AddUpgradeManager copy into
 * components on the game manager's object. After that, control moves by events: buttons call
 * UpgradeManager through listeners, and the end of the countdown calls its TapToPlay. The structs
 * are scaffolding and can die when the build returns.
 */
#include "scenes/PauseMenu.h"
#include "scenes/HomeScene.h"

#include <fmt/format.h>

#include "arena/playerFollower.h"
#include "arena/slimeCharacter.h"
#include "content/CityGenerator.h"
#include "scenes/BrawlerEntry.h"
#include "scenes/CoinBurst.h"
#include "scenes/ModePanel.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopScreen.h"
#include "scenes/StartingGameScreen.h"
#include "scenes/SharedObjects.h"
#include "scenes/SlimeBuilder.h"
#include "economy/CoinsReward.h"
#include "economy/HomePopups.h"
#include "core/SaveKeys.h"
#include "economy/UpgradeManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"
#include "round/AnimationEvents.h"
#include "round/GameManagerScript.h"
#include "round/LevelManageLogic.h"
#include "round/LevelSceneManager.h"
#include "round/LoadingScreenTimeline.h"
#include "services/ButtonAnimation.h"

namespace game {

using platform::Color;
using platform::PrimitiveMesh;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// The boxes hang under one named group, so a whole backdrop can be switched by its group object.
// An empty list still yields a valid, empty group.
SceneObject& BuildBackdrop(platform::Engine& engine, SceneObject& parent, const char* name,
                           const std::vector<PlanBox>& boxes) {
    auto& group = engine.CreateObject(name, &parent);
    for (const auto& box : boxes)
        BuildBox(engine, &group, box, MeshForKind(box.kind), ColorMaterial(engine, box.color));
    return group;
}

// --- the plaza and the backdrops of the three play variants ---
// Returns the bots' parent, empty here.
SceneObject& BuildPlaza(platform::Engine& engine, const HomePlan& plan) {
    auto& library = platform::MaterialLibrary::Of(engine);
    auto& world = engine.CreateObject("Home");
    BuildBox(engine, &world, plan.ground, PrimitiveMesh::Plane, library.Get("Pavement"));
    for (const auto& box : plan.decor)
        BuildBox(engine, &world, box, MeshForKind(box.kind), ColorMaterial(engine, box.color));
    // The manager receives the groups of the three variants by pointer. None of them is hidden
    // here, so they leave this function as they were created.
    auto* sceneManager = world.AddComponent<LevelSceneManager>();
    sceneManager->initScene = &BuildBackdrop(engine, world, "initScene", plan.initScene);
    sceneManager->newScene = &BuildBackdrop(engine, world, "newScene", plan.newScene);
    auto& night = BuildBackdrop(engine, world, "newScene_Night", plan.newScene_Night);
    // Window lights are added to the night group rather than to the plaza, so they appear and
    // disappear together with the night backdrop.
    for (const auto& box : plan.nightWindowLights)
        BuildBox(engine, &night, box, PrimitiveMesh::Quad, library.Get("WindowLight"));
    sceneManager->newScene_Night = &night;

    // LookAt takes a point, so a direction vector serves as the target only while the light's
    // object stays at the origin, where it is left here.
    auto& sun = engine.CreateObject("Sun");
    sun.transform().LookAt(ToVec3(plan.sun.direction));
    sun.AddComponent<platform::Light>(platform::LightType::Directional, ToColor(plan.sun.color), plan.sun.intensity);

    // The start points keep their names from the plan and sit outside the Home group. They are
    // created before the slime is built, since BuildPlaza runs ahead of BuildSlimeStand.
    auto& starts = engine.CreateObject(kPlayerWayPointsName);
    for (const auto& point : plan.playerWayPoints.children)
        engine.CreateObject(point.name, &starts).transform().setLocalPosition(ToVec3(point.position));
    auto& enemies = engine.CreateObject("EnemyParent");  // no bots here, but Time mode hides this group
    return enemies;
}

// --- the slime on its stand, and a camera looking at it ---
slimeCharacter& BuildSlimeStand(platform::Engine& engine, const Content& content, const HomePlan& plan,
                                SceneObject& enemies) {
    const Vec3 stand = ToVec3(plan.slimeStand);
    auto& player = BuildSlime(engine, content, {false, "Player", stand, 1.6f, nullptr});
    player.transform().setEulerAngles({0, 180, 0});  // face the camera
    player.EnemyParent = &enemies;
    // At home the name is in the field under the slime; a tag over it would sit on the star bar.
    for (auto* tag : player.object().GetComponentsInChildren<platform::WorldText>(true)) tag->setEnabled(false);
    // The slime's set-up moves the rig onto its start point, so the camera sits offset inside it.
    auto& rig = engine.CreateObject("CameraRig");
    // The rig goes to the stand first, because the camera's offset below is local to the rig and
    // the aim point further down is a world position built from the same stand.
    rig.transform().setPosition(stand);
    // The link goes through the slime's playerFollower field, so it has to be set here, where both
    // objects are at hand.
    auto* follower = rig.AddComponent<playerFollower>();
    player.playerFollower = follower;
    auto& cameraObject = engine.CreateObject("Main Camera", &rig);
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>()->fieldOfView = 50.f;
    // Set before LookAt, which turns the camera from wherever it is at that moment. With the rig
    // unrotated the camera is 4 up and 8.5 back, and the target is 0.5 up, so it looks down 3.5
    // over 8.5, about 22 degrees.
    cameraObject.transform().setLocalPosition({0, 4.f, -8.5f});
    // Aimed at the slime's feet, so the slime stands in the open middle of the screen, above
    // the upgrades and the play button rather than behind them.
    cameraObject.transform().LookAt(stand + Vec3(0, 0.5f, 0));
    return player;
}

// An upgrade's button: its level, its price and its video mark.
struct UpgradeUi {
    // Borrowed pointers to objects held by the scene. They have no default values, so a plain
    // UpgradeUi without braces would hold garbage.
    platform::Button* button;
    // Hidden when built, while cashImage and price are visible. UpgradeManager receives all three
    // so it can change which are shown.
    SceneObject* videoMark;
    SceneObject* cashImage;
    platform::Text* level;
    platform::Text* price;
};

// Under its title each says what one more level adds.
UpgradeUi BuildUpgradeButton(platform::Engine& engine, SceneObject& panel, const char* name, const std::string& title,
                             const std::string& effect, float x, unsigned color) {
    // The three buttons are centred at x -350, 0 and 350. At 310 wide they leave 40 between
    // neighbours, and the row runs from -505 to 505, inside the 1080 wide panel.
    auto& button = MakeButton(engine, panel, name, {0.5f, 0}, {x, 660}, {310, 240}, "", Color::Hex(color));
    // Depends on MakeButton adding its caption as the first child. The labels below are added
    // after it, so index 0 has to be read as the caption and nothing may be inserted before it.
    button.object().child(0)->SetActive(false);  // the caption row is laid out below instead
    MakeLabel(engine, button.object(), "Title", {0.5f, 1}, {0, -12}, {290, 56}, title, 44);
    if (!effect.empty())
        MakeLabel(engine, button.object(), "Effect", {0.5f, 1}, {0, -70}, {296, 34}, effect, 25, Color::Hex(0xfff3b0));
    // "LEVEL 0" here and "0" for the price are starting texts. Both labels are handed to
    // UpgradeManager, which has the costs to fill them with.
    auto& level = MakeLabel(engine, button.object(), "Level", {0.5f, 0}, {0, 84}, {290, 46}, "LEVEL 0", 34);
    auto& coin =
        MakeImage(engine, button.object(), "Coin", {0.5f, 0}, {-70, 20}, {48, 48}, "coin", Color::Hex(0xffd23f));
    auto& price = MakeLabel(engine, button.object(), "Price", {0.5f, 0}, {30, 16}, {170, 56}, "0", 40);
    // The video mark is a play triangle, pointing right, so it never reads as "upgrade".
    auto& video =
        MakeImage(engine, button.object(), "VideoMark", {0.5f, 0}, {0, 44}, {56, 56}, "triangle", Color::White());
    video.preserveAspect = true;
    // With the pivot in the middle, the 44 in the position above is the height of the mark's
    // centre. The 56 high mark then covers 16 to 72 from the button's bottom edge, the row that
    // the coin and price occupy.
    video.object().GetComponent<platform::UiRect>()->pivot = {0.5f, 0.5f};  // turns about its middle
    video.transform().setLocalEulerAngles({0, 0, -90});
    video.object().SetActive(false);
    // Filled by position, so the order must follow UpgradeUi. The two SceneObject pointers are
    // neighbours, as are the two Text pointers, and swapping either pair would still compile.
    return {&button, &video.object(), &coin.object(), &level, &price};
}

// Settings toggles, each with its "switched off" mark.
std::pair<platform::Button*, SceneObject*> BuildToggle(platform::Engine& engine, SceneObject& panel, const char* name,
                                                       const char* icon, const std::string& caption, float y) {
    // The buttons are 110 high and the two callers pass y -150 and -280, which leaves a gap of 20.
    // Another toggle in the column would continue at -410.
    auto& button = MakeButton(engine, panel, name, {0, 1}, {30, y}, {110, 110}, "", Color::Hex(0x5b6cff));
    MakeImage(engine, button.object(), "Icon", {0.5f, 0.5f}, {0, 12}, {56, 56}, icon, Color::White());
    // The caption lies over the button, so it is taken out of hit testing to let a tap on the
    // words reach the button underneath.
    MakeLabel(engine, button.object(), "Caption", {0.5f, 0}, {0, 4}, {110, 30}, caption, 20).raycastTarget = false;
    // Created last so that it is drawn over the icon and caption. It starts hidden, which shows
    // the setting as on until UpgradeManager, which gets this object, changes it.
    auto& off =
        MakeImage(engine, button.object(), "Off", {0.5f, 0.5f}, {0, 0}, {96, 96}, "cross", Color::Hex(0xff3b30));
    off.object().SetActive(false);
    return {&button, &off.object()};
}

// Makes a text box from a background image, an InputField on that same image and two labels that
// the field is given as its typed text and its placeholder.
platform::InputField* BuildNameField(platform::Engine& engine, SceneObject& panel) {
    auto& nameBox =
        MakeImage(engine, panel, "NameField", {0.5f, 0}, {0, 520}, {620, 100}, "rounded", Color(1, 1, 1, 0.9f));
    auto* field = nameBox.object().AddComponent<platform::InputField>();
    auto& typed = MakeLabel(engine, nameBox.object(), "Text", {0.5f, 0.5f}, {0, 0}, {580, 100}, "", 48,
                            Color::Hex(0x222222), false);
    // Same place and size as the typed text, so the hint stands exactly where the name will
    // appear. Its words are the default value of the PlayerName save key, so hint and default
    // can't drift apart.
    auto& hint = MakeLabel(engine, nameBox.object(), "Placeholder", {0.5f, 0.5f}, {0, 0}, {580, 100},
                           std::string(SaveKeys::PlayerName.defaultValue), 48, Color(0.3f, 0.3f, 0.3f, 0.7f), false);
    typed.outline = hint.outline = false;
    field->textComponent = &typed;
    field->placeholder = &hint;
    // The limit is a shared constant. Raising it also needs a look at the width, since the labels
    // have 580 units at size 48.
    field->setCharacterLimit(kPlayerNameCharacters);
    return field;
}

// Offers the bigger start for a video. The button is built complete but hidden, and UpgradeManager
// receives it as startBiggerBtn.
platform::Button& BuildStartBiggerButton(platform::Engine& engine, const Content& content, SceneObject& panel) {
    auto& bigger = MakeButton(engine, panel, "StartBiggerButton", {0.5f, 0}, {265, 300}, {250, 170},
                              content.texts.labels.startBigger, Color::Hex(0xeb5757));
    // The caption sits above the video mark, at a size at which the word fits on one line.
    if (auto* caption = bigger.object().child(0)) {
        caption->GetComponent<platform::UiRect>()->setAnchoredPosition(Vec2(0, 28));
        caption->GetComponent<platform::UiRect>()->sizeDelta = {230, 70};
        caption->GetComponent<platform::Text>()->fontSize = 46;
    }
    auto& biggerVideo =
        MakeImage(engine, bigger.object(), "VideoMark", {0.5f, 0}, {0, 14}, {56, 64}, "triangle", Color::White());
    biggerVideo.preserveAspect = true;
    biggerVideo.transform().setLocalEulerAngles({0, 0, -90});  // a play mark points right
    // In these positions it would cover part of the play button: that one reaches x 260, while
    // this one starts at 265 - 125 = 140. UpgradeManager is therefore given the play button and an
    // offset for it along with this button.
    bigger.object().SetActive(false);
    return bigger;
}

// What the home screen's managers are wired to.
struct HomeScreen {
    // The root canvas. The loading screen, the popups and the coin layer are parented here instead
    // of to panel, so they stay usable while panel is hidden.
    SceneObject* ui = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* cashPanel = nullptr;
    platform::Text* cash = nullptr;
    platform::Text* best = nullptr;
    platform::InputField* field = nullptr;
    platform::Button* play = nullptr;
    // The braces matter: UpgradeUi has no initialisers of its own, and they set its pointers to
    // null.
    UpgradeUi speed{}, score{}, income{};
    platform::Button* bigger = nullptr;
    platform::Button* soundButton = nullptr;
    SceneObject* soundOff = nullptr;
    platform::Button* vibrationButton = nullptr;
    SceneObject* vibrationOff = nullptr;
    platform::Text* mode = nullptr;
    platform::Button* freeCash = nullptr;
};

// --- the home screen ---
HomeScreen BuildHomeScreen(platform::Engine& engine, const Content& content, GameManagerScript& gameManager) {
    auto& ui = MakeCanvas(engine, "HomeCanvas", 2);
    auto& panel = MakeUi(engine, ui, "UpgradePanel", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& levelBadge = MakeImage(engine, panel, "CurrentLevel", {0.5f, 1}, {0, -120}, {440, 110}, "rounded",
                                 Color::Hex(0x2b2f55, 0.8f));
    // These two go straight into the game manager instead of into HomeScreen, which is why
    // BuildSceneManagers has to run before this function.
    gameManager.CurrentLevelObj = &levelBadge.object();
    gameManager.CurrentLevelTxt =
        &MakeLabel(engine, levelBadge.object(), "LevelText", {0.5f, 0.5f}, {0, 0}, {440, 110}, "LEVEL 1", 64);
    auto& cashPanel =
        MakeImage(engine, panel, "CashPanel", {1, 1}, {-30, -40}, {300, 90}, "rounded", Color(0, 0, 0, 0.35f));
    MakeImage(engine, cashPanel.object(), "Coin", {0, 0.5f}, {14, 0}, {64, 64}, "coin", Color::Hex(0xffd23f));
    auto& cash = MakeLabel(engine, cashPanel.object(), "CashText", {1, 0.5f}, {-20, 0}, {200, 90}, "0", 52);
    cash.alignment = platform::TextAlignment::MiddleRight;
    auto& best = MakeLabel(engine, panel, "BestScoreText", {0, 1}, {30, -60}, {360, 70}, "Best: 0", 42);
    best.alignment = platform::TextAlignment::MiddleLeft;

    auto* field = BuildNameField(engine, panel);

    auto& play = MakeButton(engine, panel, "PlayButton", {0.5f, 0}, {0, 300}, {520, 170}, content.texts.labels.play,
                            Color::Hex(0x35c759));
    // Relies on MakeButton having attached a ButtonAnimation; the result is used without a null
    // check.
    play.object().GetComponent<ButtonAnimation>()->sizeAnimate = true;  // the play button breathes
    // The three upgrades, each with its level, its price and its video mark.
    const auto& labels = content.texts.labels;
    // The inner format turns the number into text without trailing zeros, so 0.50 reads "0.5". The
    // outer pattern comes from the content texts, hence fmt::runtime, and it receives a string: a
    // plain {} works, while a numeric form such as {:d} would throw.
    const UpgradeUi speed =
        BuildUpgradeButton(engine, panel, "SpeedButton", labels.speedUpgrade,
                           fmt::format(fmt::runtime(labels.speedUpgradeEffect),
                                       fmt::format("{:g}", content.tunables.slimeCharacter.speedPerUpgradeLevel)),
                           -350, 0x2f80ed);
    // The number shown is the slime's own constant, so the text follows when the points per level
    // change. Here the pattern receives the number itself, not a string as for speed.
    const UpgradeUi score =
        BuildUpgradeButton(engine, panel, "ScoreButton", labels.scoreUpgrade,
                           fmt::format(fmt::runtime(labels.scoreUpgradeEffect), slimeCharacter::kPointsPerScoreLevel),
                           0, 0x9b51e0);
    const UpgradeUi income = BuildUpgradeButton(engine, panel, "CashButton", labels.cashUpgrade,
                                                fmt::format(fmt::runtime(labels.cashUpgradeEffect),
                                                            content.tunables.UpgradeManager.cashPerUpgradeLevel),
                                                350, 0xf2994a);
    auto& bigger = BuildStartBiggerButton(engine, content, panel);

    auto [soundButton, soundOff] =
        BuildToggle(engine, panel, "SoundButton", "speaker", content.texts.labels.soundToggle, -150);
    auto [vibrationButton, vibrationOff] =
        BuildToggle(engine, panel, "VibrationButton", "vibration", content.texts.labels.vibrationToggle, -280);
    // Shows the first mode until UpgradeManager sets the text, so modeNames must hold at least one
    // entry.
    auto& mode = MakeLabel(engine, panel, "SelectedMode", {0.5f, 1}, {0, -250}, {600, 70}, content.texts.modeNames[0],
                           46, Color::Hex(0xfff3b0));
    // 110 below the cash panel, which is 90 high, so the two stack in the corner with 20 between
    // them.
    auto& freeCash = MakeButton(engine, panel, "CashRVButton", {1, 1}, {-30, -150}, {300, 90},
                                content.texts.labels.freeCashVideo, Color::Hex(0xff9f1c));
    BuildBrawlerEntry(engine, panel, content);

    // BuildStarBar is an argument, so the star bar already exists on the panel when
    // BuildRewardScreens starts its work.
    BuildRewardScreens(engine, content, ui, panel, gameManager.object(), cashPanel.object(),
                       BuildStarBar(engine, content, panel));
    // Filled by position in the order of HomeScreen's fields. Several neighbours share a type,
    // such as cash and best or speed, score and income, so a new field must go to the same place
    // in both lists.
    return {&ui,    &panel,  &cashPanel.object(), &cash,    &best,           field,        &play, speed,    score,
            income, &bigger, soundButton,         soundOff, vibrationButton, vibrationOff, &mode, &freeCash};
}

// The loading screen: shown by the play sequence, its intro then loads the chosen scene.
SceneObject& BuildLoadingScreen(platform::Engine& engine, const Content& content, SceneObject& ui) {
    // Parented to the canvas and not to the upgrade panel, so hiding the panel leaves it alone.
    auto& loading =
        MakeImage(engine, ui, "LoadingScreen", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", Color::Hex(0x1d2140));
    loading.object().GetComponent<platform::UiRect>()->Stretch();
    // The game's own look while the round loads: a slime, the caption and a bar that fills.
    MakeImage(engine, loading.object(), "Slime", {0.5f, 0.5f}, {0, 260}, {260, 200}, "circle", Color::Hex(0x4cd964));
    MakeImage(engine, loading.object(), "EyeLeft", {0.5f, 0.5f}, {-50, 290}, {56, 56}, "circle", Color::White());
    MakeImage(engine, loading.object(), "EyeRight", {0.5f, 0.5f}, {50, 290}, {56, 56}, "circle", Color::White());
    // The eyes are centred at x -50 and 50, y 290. Each pupil is 6 to the right and 6 down, so
    // both look the same way, and at 24 across they stay inside the 56 wide eyes.
    for (float x : {-44.f, 56.f})
        MakeImage(engine, loading.object(), "Pupil", {0.5f, 0.5f}, {x, 284}, {24, 24}, "circle", Color::Hex(0x1d2140));
    MakeLabel(engine, loading.object(), "LoadingText", {0.5f, 0.5f}, {0, 40}, {800, 160}, content.texts.labels.loading,
              80);
    MakeImage(engine, loading.object(), "BarBack", {0.5f, 0.5f}, {0, -110}, {700, 48}, "rounded", Color(1, 1, 1, 0.2f));
    // Same place and size as BarBack and created after it, so the fill covers the track exactly
    // and the unfilled part shows through.
    auto& loadingBar = MakeImage(engine, loading.object(), "LoadingBar", {0.5f, 0.5f}, {0, -110}, {700, 48}, "rounded",
                                 Color::Hex(0x4cd964));
    // The fill amount has an effect only on an image of the Filled type; with another type the bar
    // would show at full width from the start.
    loadingBar.type = platform::Image::Type::Filled;
    loadingBar.setFillAmount(0);
    loading.object().AddComponent<AnimationEvents>()->progressBar = &loadingBar;
    // Shares the object with AnimationEvents, which holds the bar. Both get their values here,
    // while the screen is still being built and before it can be shown.
    auto* intro = loading.object().AddComponent<LoadingScreenTimeline>();
    intro->introSeconds = content.tunables.LoadingScreenTimeline.introSeconds;
    intro->introBarShare = content.tunables.LoadingScreenTimeline.introBarShare;
    loading.object().SetActive(false);
    return loading.object();
}

// The upgrade manager behind the home screen, wired to its buttons, marks and labels.
UpgradeManager& AddUpgradeManager(SceneObject& managers, const Content& content, slimeCharacter& player,
                                  const HomeScreen& screen, SceneObject& loadingScreen) {
    // The references below dereference the screen's pointers without checks, so the HomeScreen
    // must come complete from BuildHomeScreen and not default-made.
    auto* field = screen.field;
    auto& freeCash = *screen.freeCash;
    auto* soundOff = screen.soundOff;
    auto* vibrationOff = screen.vibrationOff;
    auto& mode = *screen.mode;
    auto* soundButton = screen.soundButton;
    auto* vibrationButton = screen.vibrationButton;
    auto& play = *screen.play;
    auto& bigger = *screen.bigger;
    const UpgradeUi& speed = screen.speed;
    const UpgradeUi& score = screen.score;
    const UpgradeUi& income = screen.income;
    auto* upgrade = managers.AddComponent<UpgradeManager>();
    upgrade->LoadingScreen = &loadingScreen;
    upgrade->inputName = field;
    upgrade->cashRVBtn = &freeCash.object();
    upgrade->SoundOffImg = soundOff;
    upgrade->VibrationOffImg = vibrationOff;
    upgrade->selectedModeText = &mode;
    // Listeners belong to the buttons and may outlast the manager. They hold this Ref and test it
    // on each click, so a click after the manager is gone does nothing.
    platform::Ref<UpgradeManager> upgradeRef = upgrade;
    soundButton->onClick.AddListener([upgradeRef] {
        if (auto* u = upgradeRef.get()) u->SoundButton();
    });
    vibrationButton->onClick.AddListener([upgradeRef] {
        if (auto* u = upgradeRef.get()) u->VibrationButton();
    });
    // The slime keeps the button's object as well, so the vibration button is shared between it
    // and the upgrade manager.
    player.VibrationButton = &vibrationButton->object();
    upgrade->costs = content.economy.costs;
    upgrade->modeNames = content.texts.modeNames;
    upgrade->playButtonGO = &play.object();
    upgrade->playButtonOffset = content.tunables.UpgradeManager.playButtonOffset;
    upgrade->startBiggerBtn = &bigger.object();
    upgrade->speedBtn = speed.button;
    upgrade->scoreBtn = score.button;
    upgrade->cashBtn = income.button;
    // One, Two and Three mean speed, score and income in each of these groups. A mix-up would
    // compile and show one upgrade's price or mark on another's button.
    upgrade->RVButtonOne = speed.videoMark;
    upgrade->RVButtonTwo = score.videoMark;
    upgrade->RVButtonThree = income.videoMark;
    upgrade->cashImageOne = speed.cashImage;
    upgrade->cashImageTwo = score.cashImage;
    upgrade->cashImageThree = income.cashImage;
    upgrade->levelTextOne = speed.level;
    upgrade->levelTextTwo = score.level;
    upgrade->levelTextThree = income.level;
    upgrade->cashTextOne = speed.price;
    upgrade->cashTextTwo = score.price;
    upgrade->cashTextThree = income.price;
    // The outer lambda captures by reference and is used only inside this function. The listener
    // it adds copies upgradeRef and the method pointer, so nothing in it refers to a local after
    // the return. It fits methods that take no arguments and return nothing.
    auto wire = [&](platform::Button* button, void (UpgradeManager::*method)()) {
        button->onClick.AddListener([upgradeRef, method] {
            if (auto* u = upgradeRef.get()) (u->*method)();
        });
    };
    wire(speed.button, &UpgradeManager::SpeedButton);
    wire(score.button, &UpgradeManager::ScoreButton);
    wire(income.button, &UpgradeManager::CashButton);
    wire(&bigger, &UpgradeManager::StartBiggerRV);
    freeCash.onClick.AddListener([upgradeRef] {
        if (auto* u = upgradeRef.get()) u->CashRVButton();
    });
    // One end of the play sequence. The other is in AddHomeManagers, where the end of the
    // countdown calls TapToPlay on the same manager.
    play.onClick.AddListener([upgradeRef] {
        if (auto* u = upgradeRef.get()) u->EnterPlayMode();
    });
    return *upgrade;
}

// --- the managers of the home screen ---
void AddHomeManagers(platform::Engine& engine, const Content& content, GameManagerScript& gameManager,
                     slimeCharacter& player, const HomeScreen& screen, SceneObject& loadingScreen) {
    auto& ui = *screen.ui;
    auto& panel = *screen.panel;
    auto& freeCash = *screen.freeCash;
    auto& cash = *screen.cash;
    auto& best = *screen.best;
    auto& cashPanel = *screen.cashPanel;
    // The managers share the game manager's object, so they live and die with it.
    auto& managers = gameManager.object();
    managers.AddComponent<HomePopups>();
    BuildStartingGame(engine, ui, managers);
    // Must come before the countdown listener, the mode panel, the shop and the coin burst, which
    // all need the manager it returns.
    auto* upgrade = &AddUpgradeManager(managers, content, player, screen, loadingScreen);
    auto* level = managers.AddComponent<LevelManageLogic>();
    level->PlayScene = 0;
    // The capture builds a Ref from the raw pointer, giving this listener the same check for a
    // vanished manager as the buttons have.
    level->onCountdownEnded.AddListener([up = platform::Ref<UpgradeManager>(upgrade)] {
        if (auto* u = up.get()) u->TapToPlay();
    });
    level->slimeChar = &player;

    // The slime was built before the canvas existed, so its links to the panel and the cash and
    // best score labels are filled in only now.
    player.UpgradeObj = &panel;
    player.CashText = &cash;
    player.BestScoreText = &best;

    BuildModePanel(engine, content, ui, panel, *upgrade);
    BuildShopScreen(engine, content, ui, panel, *upgrade);
    // The coin layer is created after the loading screen, mode panel and shop, so on this canvas
    // it comes last and the coins fly over them. Its size of 10 by 10 is no limit on the coins,
    // which are placed relative to it.
    upgrade->coinsRewardRV = &AddCoinBurst(engine, content, freeCash.object(), cashPanel,
                                           MakeUi(engine, ui, "Coins", {0.5f, 0.5f}, {0, 0}, {10, 10}));
}

}  // namespace

// The order follows the data: the plaza gives the slime its enemy group, the game manager must
// exist for the screen, the loading screen needs the canvas, and the managers need all of these.
// The plan and screen are locals, so components have to copy what they keep from them and must not
// hold a reference to either.
void BuildHomeScene(platform::Engine& engine, const Content& content) {
    BuildPauseMenu(engine, content, /*inRound=*/false);
    BuildPersistentManagers(engine, content);
    auto& gameManager = BuildSceneManagers(engine, content);
    const HomePlan plan = CityGenerator(content.city).GenerateHome(content.city.home);
    SceneObject& enemies = BuildPlaza(engine, plan);
    slimeCharacter& player = BuildSlimeStand(engine, content, plan, enemies);
    const HomeScreen screen = BuildHomeScreen(engine, content, gameManager);
    SceneObject& loading = BuildLoadingScreen(engine, content, *screen.ui);
    AddHomeManagers(engine, content, gameManager, player, screen, loading);
}

}  // namespace game
