// The level start sequence and the slime character core, in the shipped scenes.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "arena/JoystickPlayerController.h"
#include "arena/slimeCharacter.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "core/SaveKeys.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"
#include "round/LevelManageLogic.h"
#include "round/LevelManager.h"

namespace game {
namespace {

using platform::Vec3;

// Leaves Load to each test, so a test can write its prefs before the scene is created. Both
// helpers dereference a static pointer on every call, so they are usable only once a scene is
// loaded, and after a second Load they must be called again rather than have an old reference
// kept.
class SpineTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    LevelManageLogic& level() { return *LevelManageLogic::Instance; }
};

// Walks the hand-over in two stages: the joystick comes on with the GO text at 2.55 s, while
// IsGameStarted stays false until 3.15 s. The checks between the two waits pin that gap.
TEST_F(SpineTest, CountdownShowsThreeAtOnceGoAt2_55AndHandsOverAt3_15) {
    Load(kPlaySceneSmall);
    auto& countdown = *level().CountdownText;
    auto& joystick = *level().Joystick;
    EXPECT_EQ(countdown.text, "3");  // written during creation, before the first frame
    EXPECT_FALSE(joystick.enabled());

    const double go = StepUntil([&] { return joystick.enabled(); });
    // StepUntil returns the seconds it stepped. The tolerance is 0.025 s, one and a half frames of
    // 1/60 s, because a change can only be seen on a frame boundary.
    EXPECT_NEAR(go, 2.55, 1.5 / 60);
    EXPECT_FALSE(countdown.object().activeSelf());
    EXPECT_TRUE(level().GoText->object().activeInHierarchy());
    EXPECT_FALSE(player().IsGameStarted);

    // The second wait counts from its own start, so the first is added to get the time since the
    // load.
    const double started = go + StepUntil([&] { return player().IsGameStarted; });
    EXPECT_NEAR(started, 3.15, 1.5 / 60);
    EXPECT_TRUE(player().playerStartedPlaying);
    EXPECT_FALSE(level().GoText->object().parent()->activeSelf());
    EXPECT_FALSE(level().Tut->activeSelf());
}

TEST_F(SpineTest, CountdownTextSteps) {
    Load(kPlaySceneSmall);
    auto& countdown = *level().CountdownText;
    StepSeconds(0.5);
    EXPECT_EQ(countdown.text, "3");
    StepSeconds(0.5);  // 1.0 s
    EXPECT_EQ(countdown.text, "2");
    StepSeconds(0.8);  // 1.8 s
    EXPECT_EQ(countdown.text, "1");
}

TEST_F(SpineTest, SavedLevelPicksTheStartPointAndKeepsTheAuthoredHeight) {
    // Written before Load so that the level is already saved when the scene's objects start.
    prefs().SetInt("CurrentLevel", 7);
    Load(kPlaySceneSmall);
    // Read before the first frame, because that frame moves the player to the start point. Only x
    // and z may come from the point; the height has to survive the move.
    const float authoredHeight = player().transform().position().y;
    StepFrames(1);
    // Level 7 is expected at child index 2, the third way point.
    auto* start = engine().Find("PlayerWayPoints")->child(2);
    ASSERT_NE(start, nullptr);
    const Vec3 at = player().transform().position();
    EXPECT_FLOAT_EQ(at.x, start->transform().position().x);
    EXPECT_FLOAT_EQ(at.z, start->transform().position().z);
    EXPECT_FLOAT_EQ(at.y, authoredHeight);
    EXPECT_EQ(player().CurrentLevel, 7);
}

TEST_F(SpineTest, LevelRecordIsCopiedOntoThePlayer) {
    prefs().SetInt("CurrentLevel", 1);
    Load(kPlaySceneLarge);
    StepFrames(1);
    // The saved level indexes the list directly: level 1 reads entry 1, with no shift by one.
    const auto& rec = GameManagerScript::i->levelManager->Levels[1];
    EXPECT_EQ(player().alwaysWin, rec.AlwaysWin);
    EXPECT_FLOAT_EQ(player().autoGrowValue, rec.AutoGrowValue);
}

// The level-material search, on the player's own slime with a level list made for the case.
struct MaterialCase {
    const char* name;
    std::vector<int> levelsWithMaterial;  // entries of a 7-level list that carry a SkinMat
    int currentLevel;
    int expectedEntry;  // -1: the authored material stays
};

// Runs the one test body below once per MaterialCase, on top of the helpers of SpineTest.
class SkinMatSearch : public SpineTest, public ::testing::WithParamInterface<MaterialCase> {};

// Calls setupSlime directly on a hand-made list instead of stepping frames. The expected search
// starts at the current level's entry and goes down to entry 1; later entries and entry 0 are not
// taken.
TEST_P(SkinMatSearch, TakesTheNearestEarlierMaterialFromEntryOneUp) {
    const MaterialCase& c = GetParam();
    Load(kHomeScene);
    auto& library = platform::MaterialLibrary::Of(engine());
    auto levels = std::make_shared<LevelManager>();
    // Seven entries give indexes 0 to 6, so a case's levels must stay within that range. Entries
    // that a case doesn't name are left without a material.
    levels->Levels.resize(7);
    for (int n : c.levelsWithMaterial) levels->Levels[n].SkinMat = library.Create("Case" + std::to_string(n), {});
    GameManagerScript::i->levelManager = levels;
    auto authored = library.Create("Authored", {});
    // A known starting material makes "nothing found" visible: it must still be there after the
    // search.
    player().newSkinMat = authored;
    player().CurrentLevel = c.currentLevel;
    player().setupSlime();
    if (c.expectedEntry < 0) {
        EXPECT_EQ(player().newSkinMat, authored) << c.name;
    } else {
        EXPECT_EQ(player().newSkinMat, levels->Levels[c.expectedEntry].SkinMat) << c.name;
        // A found material must also reach the body that is drawn, not just the field.
        EXPECT_EQ(player().Body->sharedMaterial(), player().newSkinMat) << c.name;
    }
}

// With materials at 3 and 5 and level 4, entry 4 is empty, 5 lies ahead and 3 is the nearest one
// behind, so 3 wins. The last two cases fix the lower end: from level 2 entry 0 is not used, while
// from level 6 the search goes all the way down to entry 1.
INSTANTIATE_TEST_SUITE_P(Cases, SkinMatSearch,
                         ::testing::Values(MaterialCase{"own entry wins", {3, 4, 5}, 4, 4},
                                           MaterialCase{"entries 3 and 5, level 4 takes 3", {3, 5}, 4, 3},
                                           MaterialCase{"only entry 0 keeps the authored one", {0}, 2, -1},
                                           MaterialCase{"entry 1 counts", {1}, 6, 1}));

TEST_F(SpineTest, PlaceholderOrEmptyNameShowsAsYou) {
    // The scene is loaded again for each stored name, so each one is read by a fresh player.
    for (const char* stored : {"Your Name...", ""}) {
        prefs().SetString("PlayerName", stored);
        Load(kPlaySceneSmall);
        StepFrames(1);
        EXPECT_EQ(player().PlayerName, "You") << '"' << stored << '"';
    }
    prefs().SetString("PlayerName", "Blobby");
    Load(kPlaySceneSmall);
    StepFrames(1);
    EXPECT_EQ(player().PlayerName, "Blobby");
}

struct BandCase {
    float height;
    float scaleStep;  // SlimeScaleValue after one frame (-1: the authored value)
};

TEST_F(SpineTest, SizeBandsTakeTheirStepAtTheEdges) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    auto& p = player();
    const float authored = p.originalScaleValue;
    // The steps are tuned in content; what is pinned here is where each band begins.
    const auto& bands = game().content().tunables.SlimeSizeBands;
    // Pairs of heights sit on either side of the edges and show that the lower edge belongs to the
    // band: 2.49 takes the tiny step and 2.5 the small one, 13.99 is still small and 14 is
    // authored, 24.99 is authored and 25 is huge.
    for (const BandCase& c :
         {BandCase{2.49f, bands.tinyGrowth}, BandCase{2.5f, bands.smallGrowth}, BandCase{13.99f, bands.smallGrowth},
          BandCase{14.f, -1}, BandCase{24.99f, -1}, BandCase{25.f, bands.hugeGrowth}}) {
        p.transform().setLocalScale(Vec3(c.height));
        StepFrames(1);
        EXPECT_FLOAT_EQ(p.SlimeScaleValue, c.scaleStep < 0 ? authored : c.scaleStep) << "height " << c.height;
    }
}

// Every slime starts in the lowest size band, which sets the speed base each frame: the bought
// speed must ride on top of it there and in every band the slime grows into.
TEST_F(SpineTest, SpeedUpgradeIsFeltAtEverySize) {
    // Loads a new round with the given speed level and size, and returns the controller's
    // MoveSpeed together with the distance covered in one frame of full forward joystick.
    auto speedAt = [&](int speedLevel, float scale) {
        prefs().SetInt("SpeedLevel", speedLevel);
        Load(kPlaySceneSmall);
        StepPastCountdown();  // into the round, after frames in the lowest band
        auto& p = player();
        p.transform().setLocalScale(Vec3(scale));
        // Scale and target are set to the same value, so the slime isn't left with a different
        // size to head for during the second that follows.
        p.targetScale = scale;
        StepSeconds(1);  // the larger bands ease their speed factor
        auto* controller = p.playerController.get();
        // ASSERT_NE can't be used in a lambda that returns a value, since it expands to a plain
        // return. The check is therefore an EXPECT followed by an early exit with zeros.
        EXPECT_NE(controller, nullptr);
        if (!controller) return std::pair{0.f, 0.f};
        const Vec3 before = p.transform().position();
        engine().input().SetJoystick({0, 1});
        StepFrames(1);
        engine().input().SetJoystick({0, 0});
        return std::pair{controller->MoveSpeed, glm::length(p.transform().position() - before)};
    };
    const float bought = 5 * game().content().tunables.slimeCharacter.speedPerUpgradeLevel;
    ASSERT_GT(bought, 0.f);
    // Sizes 1, 5 and 20 fall in three different bands: below 2.5, from 2.5 to 14, and from 14 to
    // 25.
    for (const float scale : {1.f, 5.f, 20.f}) {
        SCOPED_TRACE(scale);
        const auto [plainSpeed, plainStep] = speedAt(0, scale);
        const auto [fastSpeed, fastStep] = speedAt(5, scale);
        // Subtracting the unupgraded run at the same size cancels the band's own base and leaves
        // just the bought part.
        EXPECT_NEAR(fastSpeed - plainSpeed, bought, 1e-4f);
        EXPECT_GT(fastStep, plainStep);
    }
    // The lowest band's base stays as authored, with the upgrade on top.
    prefs().SetInt("SpeedLevel", 5);
    Load(kPlaySceneSmall);
    StepFrames(1);
    EXPECT_FLOAT_EQ(player().initialMoveSpeed, game().content().tunables.SlimeSizeBands.tinyPlayerSpeed + bought);
}

TEST_F(SpineTest, StartBiggerDoublesTheScaleOnceAndLeavesTheTarget) {
    prefs().SetInt("StartBigger", 1);
    Load(kPlaySceneSmall);
    const float authored = game().content().tunables.slimeCharacter.initialScale;
    StepFrames(1);
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 2 * authored);
    EXPECT_FLOAT_EQ(player().transform().localScale().z, 2 * authored);
    // The doubling goes straight to the transform. The target stays 0, and the two seconds stepped
    // below show that this doesn't shrink the slime back.
    EXPECT_FLOAT_EQ(player().targetScale, 0.f);
    // The default of -1 tells a flag that was reset to 0 from a key that is missing.
    EXPECT_EQ(prefs().GetInt("StartBigger", -1), 0);
    EXPECT_EQ(EventCount("StartBigger"), 1);
    StepSeconds(2);  // no growth back or forth without a swallow
    EXPECT_FLOAT_EQ(player().transform().localScale().y, 2 * authored);
}

TEST_F(SpineTest, StartBiggerWaitsInTheHomeScene) {
    prefs().SetInt("StartBigger", 1);
    Load(kHomeScene);
    // The home screen itself clears the flag on its start; the level logic must not use it.
    StepFrames(1);
    EXPECT_EQ(EventCount("StartBigger"), 0);
}

// Calls ReadyToStart again five seconds into a running round. The number of engine sequences shows
// at once whether another timer was started, without waiting for the text to drift.
TEST_F(SpineTest, SecondReadyToStartDoesNothing) {
    Load(kPlaySceneSmall);
    StepPastCountdown();
    ASSERT_TRUE(player().IsGameStarted);
    auto* timer = player().TimerText.get();
    StepSeconds(5);
    const std::string before = timer->text;
    const auto sequences = engine().sequences().count();
    player().ReadyToStart();
    EXPECT_EQ(engine().sequences().count(), sequences);  // no second timer
    EXPECT_EQ(timer->text, before);
}

TEST_F(SpineTest, BotCreatedAfterTheRoundEndedStandsStill) {
    Load(kPlaySceneSmall);
    StepPastCountdown();
    player().IsGameOver = true;
    auto* original = engine().Find("EnemyParent")->child(0);
    // A copy of a bot made now: its start sees the round over.
    platform::Prefab copy{"LateBot", [&](platform::Engine& e, platform::SceneObject* parent) -> platform::SceneObject& {
                              auto& o = e.CreateObject("LateBot", parent);
                              o.transform().setPosition(original->transform().position());
                              // Speed 7 and acceleration 20 are deliberately not zero, so the
                              // zeros checked later must have been set by the bot's own start.
                              o.AddComponent<platform::NavMeshAgent>()->speed = 7;
                              o.GetComponent<platform::NavMeshAgent>()->acceleration = 20;
                              auto* s = o.AddComponent<slimeCharacter>();
                              // The bot flag and way points are filled in before any frame is
                              // stepped, so they are in place when the new slime starts.
                              s->isEnemy = true;
                              s->WayPointHolder = original->GetComponent<slimeCharacter>()->WayPointHolder;
                              return o;
                          }};
    auto& late = engine().Instantiate(copy, original->parent());
    StepFrames(2);
    auto* agent = late.GetComponent<platform::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 0.f);
    EXPECT_FLOAT_EQ(agent->acceleration, 0.f);
    const Vec3 at = late.transform().position();
    StepSeconds(1);
    EXPECT_NEAR(glm::distance(at, late.transform().position()), 0.f, 1e-4f);
}

TEST_F(SpineTest, TrailsComeOnForBotsOnlyAndNeverTouchThePlayersTrail) {
    Load(kPlaySceneSmall);
    auto* playerTrail = &player().tail->object();
    StepSeconds(1);  // the player shows its own trail at start; the bots' come on at 0.6 s
    EXPECT_TRUE(playerTrail->activeSelf());
    for (const auto& s : player().slimeCharacters) {
        if (s && s->isEnemy) {
            EXPECT_TRUE(s->tail->object().activeSelf());
        }
    }
    // The player's trail is hidden by hand first; if ActiveTrails(true) touched it, it would come
    // back on.
    playerTrail->SetActive(false);
    player().ActiveTrails(true);
    EXPECT_FALSE(playerTrail->activeSelf());
    player().ActiveTrails(false);
    for (const auto& s : player().slimeCharacters) {
        if (s && s->isEnemy) {
            EXPECT_FALSE(s->tail->object().activeSelf());
        }
    }
}

TEST_F(SpineTest, SlimeWearsTheEquippedSkin) {
    prefs().SetInt("LastSelectID", 3);
    Load(kPlaySceneSmall);
    StepFrames(1);
    auto* skins = player().slimeSkinParent.get();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->GetSlimeGO(3)->activeSelf());
    EXPECT_FALSE(skins->GetSlimeGO(0)->activeSelf());
    // Body has to be switched along with the visible skin, since other code reaches the drawn
    // slime through it.
    EXPECT_EQ(player().Body.get(), skins->GetBody(3));
    EXPECT_EQ(player().currentSlimeColor, skins->GetTrailColor(3));
    EXPECT_EQ(player().tail->startColor, skins->GetTrailColor(3));
}

TEST_F(SpineTest, EverySlimeRegistersOnceInStartOrder) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    const auto& list = player().slimeCharacters;
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_GE(list.size(), 9u);  // the player and at least eight bots
    EXPECT_EQ(list.front().get(), &player());
    int bots = 0;
    for (const auto& s : list) bots += s->isEnemy ? 1 : 0;
    // Together with the check on front(), this shows that the player is the only entry that isn't
    // a bot: nine entries must hold eight bots.
    EXPECT_EQ(bots, static_cast<int>(list.size()) - 1);
    EXPECT_GE(engine().Find("EnemyParent")->childCount(), 8);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(SpineTest, PointsBySizeAndTheFitTest) {
    struct Points {
        float size;
        int points;
    };
    // Sizes of zero or less give no points. The lower edges are inclusive: 1.99 gives 1 and 2
    // gives 2, 3.99 gives 2 and 4 gives 3, 9.99 gives 5 and 10 gives 6.
    for (const Points& c : {Points{0, 0}, Points{-1, 0}, Points{0.1f, 1}, Points{1.99f, 1}, Points{2, 2},
                            Points{3.99f, 2}, Points{4, 3}, Points{6, 5}, Points{9.99f, 5}, Points{10, 6}})
        EXPECT_EQ(slimeCharacter::PointsForSize(c.size), c.points) << c.size;

    Load(kPlaySceneSmall);
    StepFrames(1);
    auto& p = player();
    // Scale 1 is set so the limits below are known: the edge lies between 3.9 and 4.1 for a second
    // argument of 3, and between 2 and 2.1 for 1. Height plays no part: 100 doesn't block a fit,
    // and a height of 1 doesn't rescue two wide sides.
    p.transform().setLocalScale(Vec3(1));
    EXPECT_TRUE(p.Fits({3.9f, 100, 50}, 3));  // one small side is enough
    EXPECT_FALSE(p.Fits({4.1f, 1, 4.1f}, 3));
    EXPECT_TRUE(p.Fits({2, 1, 5}, 1));
    EXPECT_FALSE(p.Fits({2.1f, 1, 2.1f}, 1));
}

TEST_F(SpineTest, SwallowedPropShrinksIntoTheMouthAndGrowsTheSlime) {
    Load(kPlaySceneSmall);
    StepPastCountdown();
    auto& p = player();
    // A small prop placed on the slime: the next physics step swallows it.
    auto& prop = engine().CreateObject("TestProp");
    prop.setTag("Obs");
    prop.transform().setPosition(p.transform().position());
    // The sides are 1.5 wide, 1 high and 8 deep. Points come from the smaller horizontal side, so
    // 1.5 gives 1 point and the long side doesn't count.
    prop.AddComponent<platform::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1.5f, 1, 8));
    // The Ref turns false when the object is destroyed, so after the shrink it is tested in place
    // of the plain reference, which no longer refers to a live object.
    platform::Ref<platform::SceneObject> ref = &prop;
    const float before = p.heightScale();
    p.transform().Translate({0.01f, 0, 0});  // the slime moves onto it
    StepFrames(3);
    ASSERT_TRUE(ref);
    EXPECT_EQ(prop.parent(), p.InsideMouth.get());
    EXPECT_EQ(p.TotalPoints, 1);  // the smaller horizontal side, 1.5
    StepSeconds(1.6);
    EXPECT_FALSE(ref);  // gone once it has shrunk to nothing
    // One swallow raises the target by a single step over the height measured before it. The
    // height itself follows later, hence the further second before it is compared.
    EXPECT_NEAR(p.targetScale, before + p.SlimeScaleValue, 1e-4);
    StepSeconds(1);
    EXPECT_GT(p.heightScale(), before);
}

}  // namespace
}  // namespace game
