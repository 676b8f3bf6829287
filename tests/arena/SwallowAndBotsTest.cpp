// Swallowing, the floating points, the path walkers and the bots' rules, in the shipped play
// scenes.
#include <algorithm>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "arena/MyNpc.h"
#include "arena/ShowPointsAdding.h"
#include "arena/slimeCharacter.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "game/GameFixture.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"
#include "round/GameMode.h"

namespace game {
namespace {

using platform::Vec3;
using Mode = GameMode::PlayingModes;

class ArenaRulesTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    std::vector<slimeCharacter*> bots() {
        std::vector<slimeCharacter*> out;
        for (const auto& s : player().slimeCharacters)
            if (s && s->isEnemy) out.push_back(s.get());
        return out;
    }
    void StartRound(int scene = kPlaySceneSmall) {
        engine().activity().Record(true);
        Load(scene);
        StepPastCountdown();
        ASSERT_TRUE(player().IsGameStarted);
    }
    // Out of the city, where nothing but the test's own props can touch the slime.
    void Isolate() { player().transform().setPosition({-900, 0, -900}); }
    // A prop tagged "Obs" standing where nothing will touch it by itself.
    platform::SceneObject& Prop(Vec3 box, bool withMesh = false) {
        auto& prop = engine().CreateObject("TestProp");
        prop.setTag("Obs");
        prop.transform().setPosition({900, 0, 900});
        prop.AddComponent<platform::BoxCollider>(Vec3(0, box.y / 2, 0), box);
        if (withMesh) prop.AddComponent<platform::MeshCollider>();
        return prop;
    }
    void Touch(slimeCharacter& s, platform::SceneObject& thing) {
        s.OnTriggerBegin(*thing.GetComponent<platform::BoxCollider>());
    }
    int Swallows() {
        int n = 0;
        for (const auto& e : engine().activity().OfKind("sound.play"))
            if (e.value("name", "") == "Swallow") ++n;
        return n;
    }
    std::vector<ShowPointsAdding*> Labels() { return engine().FindObjectsOfType<ShowPointsAdding>(); }
};

TEST_F(ArenaRulesTest, PropsBeforeTheStartAreLeftAndAfterItLoseTheirMeshCollidersEvenWhenTooBig) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    auto& early = Prop({1, 1, 1}, true);
    Touch(player(), early);
    EXPECT_TRUE(early.GetComponent<platform::MeshCollider>()->enabled());
    EXPECT_TRUE(early.GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_EQ(player().TotalPoints, 0);

    StepPastCountdown();
    auto& big = Prop({40, 10, 40}, true);
    Touch(player(), big);
    EXPECT_FALSE(big.GetComponent<platform::MeshCollider>()->enabled());
    EXPECT_TRUE(big.GetComponent<platform::BoxCollider>()->enabled());  // too big: left standing
    EXPECT_EQ(big.parent(), nullptr);
}

TEST_F(ArenaRulesTest, AGrowthLandsWithAPulseOfTheBodyThatSettlesBack) {
    StartRound();
    Isolate();
    auto& prop = Prop({0.4f, 0.4f, 0.4f});
    prop.transform().setPosition(player().transform().position());
    platform::SceneObject* body = player().anim->object().parent();
    ASSERT_NE(body, nullptr);
    const Vec3 rest = body->transform().localScale();
    Touch(player(), prop);
    float widest = rest.x;
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        widest = std::max(widest, body->transform().localScale().x);
    }
    EXPECT_GT(widest, rest.x * 1.05f);                             // it swelled
    EXPECT_NEAR(body->transform().localScale().x, rest.x, 1e-4f);  // and came back
}

TEST_F(ArenaRulesTest, LargeSlimeIsSilentOnSmallThings) {
    StartRound();
    Isolate();
    StepFrames(1);
    player().transform().setLocalScale(Vec3(16));
    for (const auto& [side, plays] : {std::pair{5.f, false}, std::pair{5.1f, true}}) {
        const int before = Swallows();
        Touch(player(), Prop({side, 1, 1}));
        StepSeconds(0.7);
        EXPECT_EQ(Swallows() - before, plays ? 1 : 0) << side;
    }
}

TEST_F(ArenaRulesTest, FloatingPointsShowTheirAmountFollowTheSlimeAndGo) {
    StartRound();
    Isolate();
    player().transform().setLocalScale(Vec3(1));
    StepSeconds(1);
    Touch(player(), Prop({4, 1, 4}));  // worth 3, and just fits a slime of scale 1
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    ShowPointsAdding& label = *labels.front();
    EXPECT_EQ(label.PointText->text, "+3");
    EXPECT_EQ(label.playerTransform.get(), &player().object());
    EXPECT_LE(std::abs(label.Offset.x), label.Xoffset);
    // It starts just above the name tag, whatever the slime's size.
    {
        auto* tag = player().object().GetComponentInChildren<platform::WorldText>();
        ASSERT_NE(tag, nullptr);
        auto* rect = label.object().GetComponent<platform::UiRect>();
        const platform::Vec3 v = platform::Camera::main(engine())->WorldToViewportPoint(tag->worldPosition());
        const float tagTop = v.y * rect->canvas()->size().y + tag->fontSize * 0.6f + tag->platePadding;
        const float bottom = rect->canvasPosition().y - label.halfHeight();
        EXPECT_GE(bottom, tagTop);
        EXPECT_LE(bottom, tagTop + 30);
    }
    StepSeconds(label.lifetime + 0.1);
    EXPECT_TRUE(Labels().empty());

    player().showPoint(0);  // no size, no label
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ArenaRulesTest, TimeModeLabelShowsTheShareOfTheLevel) {
    Load(kHomeScene);
    StepFrames(1);
    GameMode::i->SelectMode(Mode::Time);
    StartRound();
    Isolate();
    player().transform().setLocalScale(Vec3(1));  // a box of 4 just fits
    StepSeconds(1);
    GameMode::i->TotalSwallowables = 2500;
    Touch(player(), Prop({4, 1, 4}));  // 3 of 2500
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front()->PointText->text, "+0.12%");
}

TEST_F(ArenaRulesTest, AlwaysWinBotStaysBelowThePlayer) {
    StartRound();
    player().alwaysWin = true;
    player().TotalPoints = 12;
    slimeCharacter& bot = *bots().front();
    bot.TotalPoints = 10;
    bot.showPoint(1.5f);  // 1 point: 11 stays below 12
    EXPECT_EQ(bot.TotalPoints, 11);
    bot.showPoint(2.5f);  // 2 points would reach 13
    EXPECT_EQ(bot.TotalPoints, 11);
}

TEST_F(ArenaRulesTest, CaughtWalkerStopsAndLosesItsMarker) {
    StartRound();
    auto walkers = engine().FindObjectsOfType<MyNpc>();
    ASSERT_FALSE(walkers.empty());
    MyNpc& walker = *walkers.front();
    ASSERT_TRUE(walker.TolookAt);
    platform::Ref<platform::SceneObject> marker = walker.TolookAt;
    player().transform().setLocalScale(Vec3(4));
    player().OnTriggerBegin(*walker.object().GetComponent<platform::BoxCollider>());
    StepFrames(1);
    EXPECT_FALSE(walker.TolookAt);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(walker.thisFollower->enabled());
    EXPECT_FALSE(walker.object().GetComponent<platform::BoxCollider>()->enabled());
}

// A walker authored near the end of its path is held back so that its marker stays ahead of
// it; fast traffic gets a boost.
TEST_F(ArenaRulesTest, WalkerStartCapMarkerAheadAndFastBoost) {
    Load(kPlaySceneSmall);
    auto walkers = engine().FindObjectsOfType<MyNpc>();
    ASSERT_GE(walkers.size(), 2u);
    MyNpc& person = *walkers[0];
    person.isPeople = true;
    person.RandomStartPos = false;
    auto* follower = person.object().GetComponent<platform::PathFollower>();
    follower->setStartPosition(0.97f);
    follower->followSpeed = 2.f;
    MyNpc& fast = *walkers[1];
    auto* fastFollower = fast.object().GetComponent<platform::PathFollower>();
    fastFollower->followSpeed = 5.f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(follower->startPosition(), 0.95f);
    ASSERT_TRUE(person.LookAtFollower);
    EXPECT_FLOAT_EQ(person.LookAtFollower->startPosition(), 0.96f);
    EXPECT_FLOAT_EQ(follower->followSpeed, 2.f);
    EXPECT_FLOAT_EQ(fastFollower->followSpeed, 9.f);
    EXPECT_FLOAT_EQ(fast.LookAtFollower->followSpeed, 9.f);
    EXPECT_FLOAT_EQ(std::abs(follower->motionOffset.x), person.Xoffset);
}

TEST_F(ArenaRulesTest, GrowingBotsAreDrawnByTheRules) {
    StartRound();
    // The round's own touches have drawn already: start the draw afresh.
    for (auto* b : bots()) b->AutoGrow = b->AutoGrowMin = false;
    player().listofEnemies.clear();
    player().makeEnemiesAutoGrow();
    const auto all = bots();
    int grow = 0, growMin = 0;
    for (auto* b : all) {
        grow += b->AutoGrow;
        growMin += b->AutoGrowMin;
    }
    EXPECT_EQ(grow, 2);
    EXPECT_EQ(growMin, 2);
    EXPECT_FALSE(all.back()->AutoGrow || all.back()->AutoGrowMin);  // the last is never drawn
}

TEST_F(ArenaRulesTest, NoBotGrowsWithThePlayerInTheTimeMode) {
    Load(kHomeScene);
    StepFrames(1);
    GameMode::i->SelectMode(Mode::Time);
    StartRound();
    engine().input().SetPointer(true, {500, 500});
    StepFrames(2);
    for (auto* b : bots()) EXPECT_FALSE(b->AutoGrow || b->AutoGrowMin);
}

TEST_F(ArenaRulesTest, FollowingBotsAimJustBelowThePlayerAndNeverShrink) {
    StartRound();
    auto all = bots();
    ASSERT_GE(all.size(), 2u);
    player().transform().setLocalScale(Vec3(3));
    player().autoGrowValue = 0.5f;
    slimeCharacter& follower = *all[0];
    follower.AutoGrow = true;
    follower.AutoGrowMin = false;
    slimeCharacter& minor = *all[1];
    minor.AutoGrow = false;
    minor.AutoGrowMin = true;
    StepFrames(1);
    EXPECT_NEAR(follower.targetScale, 2.64f, 1e-4f);
    EXPECT_NEAR(minor.targetScale, 1.32f, 1e-4f);

    minor.transform().setLocalScale(Vec3(2));  // already larger than its aim
    StepSeconds(1);
    EXPECT_GE(minor.widthScale(), 2.f);
}

// The trail and the death burst wear the slime's own colour, the player's skin and each bot's
// look alike.
TEST_F(ArenaRulesTest, TrailAndDeathBurstTakeTheSlimesColour) {
    prefs().SetInt("ShopItemPurchased2", 1);
    prefs().SetInt("LastSelectID", 2);
    StartRound();
    auto* skins = player().slimeSkinParent.get();
    ASSERT_NE(skins, nullptr);
    const platform::Color pink = skins->GetTrailColor(2);
    std::vector<slimeCharacter*> everyone = bots();
    everyone.push_back(&player());
    for (auto* s : everyone) {
        SCOPED_TRACE(s->object().name());
        EXPECT_EQ(s->tail->startColor, s->currentSlimeColor);
        EXPECT_EQ(s->DeathParticle->startColor, s->currentSlimeColor);
    }
    EXPECT_EQ(player().currentSlimeColor, pink);
}

// A level whose material repaints the default skin (level 4 wears the blue of level 3) gives
// the trail that goes with the blue body, not the default skin's green.
TEST_F(ArenaRulesTest, LevelMaterialOnTheDefaultSkinRecoloursTheTrailToMatch) {
    prefs().SetInt("CurrentLevel", 3);
    StartRound();
    auto* skins = player().slimeSkinParent.get();
    ASSERT_NE(skins, nullptr);
    auto* body = player().Body.get();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(player().newSkinMat);
    EXPECT_EQ(body->sharedMaterial(), player().newSkinMat);
    const platform::Color blueTrail = skins->GetTrailColor(1);
    EXPECT_NE(blueTrail, skins->GetTrailColor(0));
    EXPECT_EQ(player().currentSlimeColor, blueTrail);
    EXPECT_EQ(player().tail->startColor, blueTrail);
    EXPECT_EQ(player().DeathParticle->startColor, blueTrail);
}

// A rival in the player's colour reads as the player's own slime. Over several draws and skins,
// and on a level whose material repaints the default skin, no bot looks like the player.
TEST_F(ArenaRulesTest, RivalsNeverWearThePlayersColour) {
    struct Case {
        int skin, level;
    };
    const float apart = game().content().tunables.slimeCharacter.botLookMinColourDistance;
    ASSERT_GT(apart, 0.f);
    std::vector<platform::Color> looks;
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{7, 0}, Case{11, 0}, Case{0, 3}}) {
        prefs().SetInt(fmt::format("ShopItemPurchased{}", c.skin), 1);
        prefs().SetInt("LastSelectID", c.skin);
        prefs().SetInt("CurrentLevel", c.level);
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(fmt::format("skin {} level {} seed {}", c.skin, c.level, seed));
            engine().random().Seed(seed);
            Load(kPlaySceneSmall);
            StepFrames(1);
            const auto own = player().Body->sharedMaterial();
            ASSERT_TRUE(own);
            const auto all = bots();
            ASSERT_FALSE(all.empty());
            for (auto* bot : all) {
                const auto worn = bot->Body->sharedMaterial();
                ASSERT_TRUE(worn);
                EXPECT_NE(worn->color, own->color) << bot->object().name();
                EXPECT_GE(bot->lookDistanceTo(player()), apart) << bot->object().name();
                if (std::find(looks.begin(), looks.end(), worn->color) == looks.end()) looks.push_back(worn->color);
            }
        }
    }
    // The rivals still come in many looks.
    EXPECT_GE(looks.size(), 5u);
}

// The bots' parent moves onto the player's start at GO. On a level whose start is not the
// first one, that move must not carry the bots off their crossings (the far ones used to land
// beyond the city's edge, where there is nothing to eat).
TEST_F(ArenaRulesTest, BotsKeepTheirStreetCornersWhateverTheLevelsStart) {
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        prefs().SetInt("CurrentLevel", level);
        Load(kPlaySceneSmall);
        std::vector<std::pair<slimeCharacter*, Vec3>> built;
        for (auto* s : engine().FindObjectsOfType<slimeCharacter>())
            if (s->isEnemy) built.emplace_back(s, s->transform().position());
        ASSERT_FALSE(built.empty());
        StepFrames(1);
        for (const auto& [bot, at] : built) {
            EXPECT_NEAR(bot->transform().position().x, at.x, 0.05f) << bot->object().name();
            EXPECT_NEAR(bot->transform().position().z, at.z, 0.05f) << bot->object().name();
        }
    }
}

TEST_F(ArenaRulesTest, BotsNeverHeadForTheLastWanderPoint) {
    StartRound();
    slimeCharacter& bot = *bots().front();
    ASSERT_GE(bot.allWayPoints.size(), 3u);
    const auto* last = bot.allWayPoints.back().get();
    for (int n = 0; n < 300; ++n) {
        bot.moveRandomly();
        ASSERT_NE(bot.destinationWayPoint.get(), last);
    }
}

}  // namespace
}  // namespace game
