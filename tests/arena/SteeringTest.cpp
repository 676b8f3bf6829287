// Joystick steering, the arena bounds of the versus mode and the see-through obstacles, in the
// shipped play scenes.
#include <cmath>

#include <gtest/gtest.h>

#include "arena/JoystickPlayerController.h"
#include "arena/MakeTransparent.h"
#include "arena/slimeCharacter.h"
#include "core/Layers.h"
#include "game/GameFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "round/GameMode.h"

namespace game {
namespace {

using platform::Vec3;

class SteeringTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    JoystickPlayerController& stick() { return *player().playerController; }

    // Into the round, with the stick switched on and the round's own steps out of the way.
    void StartRound(int scene = kPlaySceneSmall) {
        Load(scene);
        StepPastCountdown();
        ASSERT_TRUE(player().IsGameStarted);
        ASSERT_TRUE(player().playerController);
    }
    void Hold(float x, float y) { engine().input().SetJoystick({x, y}); }
};

TEST_F(SteeringTest, DeadZoneAndHalfDeflection) {
    StartRound();
    stick().JoystickTragThreshold = 0.2f;
    struct Case {
        float x;
        bool moves;
    };
    for (const Case c : {Case{0.2f, false}, Case{-0.2f, false}, Case{0.21f, true}, Case{-0.21f, true}}) {
        const Vec3 before = player().transform().position();
        Hold(c.x, 0);
        StepFrames(1);
        const float moved = glm::length(player().transform().position() - before);
        EXPECT_EQ(stick().isMoving, c.moves) << c.x;
        EXPECT_EQ(moved > 1e-5f, c.moves) << c.x;
    }
    // The stick is not normalised: half deflection, half the distance.
    auto stepDistance = [&](float x) {
        const Vec3 before = player().transform().position();
        Hold(x, 0);
        StepFrames(1);
        return glm::length(player().transform().position() - before);
    };
    const float full = stepDistance(1.f);
    const float half = stepDistance(0.5f);
    EXPECT_NEAR(half, full / 2, full * 0.02f);
}

TEST_F(SteeringTest, UpOnTheStickIsTheCamerasForwardOnTheGround) {
    StartRound();
    auto& camera = *stick().CameraTransform;
    camera.transform().setEulerAngles({35, 90, 0});  // looking down and along +x
    const Vec3 before = player().transform().position();
    Hold(0, 1);
    StepFrames(1);
    const Vec3 d = player().transform().position() - before;
    ASSERT_GT(glm::length(d), 1e-4f);
    EXPECT_NEAR(d.x / glm::length(d), 1.f, 1e-3f);
    EXPECT_NEAR(d.z, 0.f, 1e-4f);
    EXPECT_NEAR(d.y, 0.f, 1e-6f);
}

// The turn is a per-frame limit, so a slower frame rate turns no further per frame.
TEST_F(SteeringTest, TurnLimitIsPerFrameWhateverTheFrameRate) {
    StartRound();
    stick().RotationSpeed = 10.f;
    for (float dt : {1.f / 120, 1.f / 60, 1.f / 20}) {
        player().transform().setEulerAngles({0, 0, 0});
        Hold(0, -1);  // straight behind the slime: a half turn to make
        const auto before = player().transform().rotation();
        game().Step(1, dt);
        const float turned = glm::degrees(glm::angle(glm::inverse(before) * player().transform().rotation()));
        EXPECT_NEAR(turned, 10.f, 0.05f) << dt;
    }
}

TEST_F(SteeringTest, VersusArenaBoundsBySceneIndex) {
    for (const auto& [scene, bound] : {std::pair{kPlaySceneLarge, 120.f}, std::pair{kPlaySceneSmall, 80.f}}) {
        SCOPED_TRACE(scene);
        StartRound(scene);
        GameMode::i->_playingMode = GameMode::PlayingModes::VS;
        player().transform().setPosition({500, 0.f, -500});
        StepFrames(1);
        const Vec3 at = player().transform().position();
        EXPECT_FLOAT_EQ(at.x, bound);
        EXPECT_FLOAT_EQ(at.z, -bound);
        EXPECT_FLOAT_EQ(at.y, 0.f);
        GameMode::i->_playingMode = GameMode::PlayingModes::Classical;
    }
}

// The low walls around the city are solid: a slime steered into them from a corner of the city,
// small or grown large, stays inside with its whole body, and so does a rival pushed into one.
TEST_F(SteeringTest, SlimesDrivenAtTheCityWallStayInside) {
    StartRound();
    const CitySceneParams& city = *game().content().city.Scene(kPlaySceneSmall);
    const float gx = city.halfExtentX + city.roadWidth / 2 + city.sidewalkWidth;
    const float gz = city.halfExtentZ + city.roadWidth / 2 + city.sidewalkWidth;
    auto* walls = engine().Find("Boundary");
    ASSERT_TRUE(walls);
    int solid = 0;
    for (auto* box : walls->GetComponentsInChildren<platform::BoxCollider>()) solid += !box->isTrigger();
    EXPECT_EQ(solid, 4);

    auto& p = player();
    auto inside = [&](const slimeCharacter& slime) {
        const Vec3 at = slime.transform().position();
        // Its footprint on the ground, where its trigger sphere meets it: 0.3 of its width.
        const float r = 0.3f * slime.widthScale() - 1e-3f;
        return std::fabs(at.x) + r <= gx && std::fabs(at.z) + r <= gz;
    };
    for (const float scale : {1.f, 12.f}) {
        SCOPED_TRACE(scale);
        p.transform().setLocalScale(Vec3(scale));
        p.setTargetScale(scale);
        p.transform().setPosition({gx - 0.3f * scale - 3.f, 0, gz - 0.3f * scale - 3.f});
        for (const auto& [x, y] :
             {std::pair{1.f, 0.f}, std::pair{0.f, 1.f}, std::pair{1.f, 1.f}, std::pair{-1.f, 0.f}}) {
            Hold(x, y);
            for (int frame = 0; frame < 90; ++frame) {
                StepFrames(1);
                ASSERT_TRUE(inside(p)) << "stick " << x << "," << y << " at " << p.transform().position().x << ","
                                       << p.transform().position().z;
            }
        }
        // Pressed against the walls, not stopped short of them.
        EXPECT_GT(p.transform().position().x, -gx);
    }
    Hold(0, 0);
    // A long frame can carry a slime clean across the thin wall: it is back inside all the same.
    p.transform().setPosition({gx + 40.f, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(inside(p)) << p.transform().position().x;
    for (const auto& ref : p.slimeCharacters) {
        slimeCharacter* bot = ref.get();
        if (!bot || bot == &p) continue;
        bot->transform().setPosition({-gx - 0.2f, 0, 0});  // just into the west wall
        StepFrames(1);
        if (bot->object().activeInHierarchy()) {
            EXPECT_TRUE(inside(*bot)) << bot->transform().position().x;
        }
        break;
    }
}

// The dashed border stands on the edge of the square in a Versus round and nowhere else, and
// every slime starts well inside that square.
TEST_F(SteeringTest, VersusBorderShowsOnlyInVersusRoundsAroundSlimesThatStartInside) {
    using Mode = GameMode::PlayingModes;
    for (const int scene : {kPlaySceneSmall, kPlaySceneLarge})
        for (const Mode mode : {Mode::Classical, Mode::Time, Mode::VS}) {
            SCOPED_TRACE(::testing::Message() << "scene " << scene << ", mode " << static_cast<int>(mode));
            Load(scene);
            GameMode::i->_playingMode = mode;
            StepPastCountdown();
            ASSERT_TRUE(player().IsGameStarted);
            auto* border = player().BorderDashLine.get();
            ASSERT_TRUE(border);
            EXPECT_EQ(border->activeInHierarchy(), mode == Mode::VS);
            auto* line = border->GetComponent<platform::MeshRenderer>();
            ASSERT_TRUE(line && line->mesh && !line->mesh->empty());
            const float half = game().content().city.VersusHalfSize(scene);
            const platform::Bounds box = line->worldBounds();
            const float width = game().content().city.versusBorder.width;
            EXPECT_NEAR(box.max().x, half + width / 2, 1e-3f);
            EXPECT_NEAR(box.min().z, -half - width / 2, 1e-3f);
            if (mode != Mode::VS) continue;
            const float reach = game().content().city.Scene(scene)->versusStartInset;
            for (const auto& slime : player().slimeCharacters) {
                const Vec3 at = slime->transform().position();
                EXPECT_LE(std::fabs(at.x), half - reach + 2.f) << slime->object().name();
                EXPECT_LE(std::fabs(at.z), half - reach + 2.f) << slime->object().name();
            }
            GameMode::i->_playingMode = Mode::Classical;
        }
}

// Two obstacles on the line from the camera to the slime: both stay see-through while either
// blocks the view, and both turn opaque in the frame neither does.
TEST_F(SteeringTest, SeeThroughObstaclesClearTogetherOnceNeitherBlocks) {
    StartRound();
    auto& p = player();
    Hold(0, 0);
    p.playerController->setEnabled(false);
    auto& library = platform::MaterialLibrary::Of(engine());
    const Vec3 from = p.CamRayOrigin->transform().position();
    const Vec3 to = p.transform().position();
    auto wall = [&](const char* name, float along) {
        auto& o = engine().CreateObject(name);
        o.setTag("Obs");
        o.setLayer(kLayerBuildings);
        o.transform().setPosition(from + (to - from) * along);
        o.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(1.5f));
        o.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box, library.Get("Default"));
        auto* see = o.AddComponent<MakeTransparent>();
        see->transparentMaterial = library.Get("SeeThrough");
        return see;
    };
    MakeTransparent* near = wall("NearWall", 0.4f);
    MakeTransparent* far = wall("FarWall", 0.7f);
    StepFrames(2);
    EXPECT_TRUE(near->isTransparent);
    EXPECT_TRUE(far->isTransparent);

    near->transform().Translate({0, 100, 0});  // no longer in the way
    StepFrames(2);
    EXPECT_TRUE(near->isTransparent);
    EXPECT_TRUE(far->isTransparent);

    far->transform().Translate({0, 100, 0});
    StepFrames(1);
    EXPECT_FALSE(near->isTransparent);
    EXPECT_FALSE(far->isTransparent);
    EXPECT_TRUE(p.madeTransparent.empty());
}

// In the shipped city the ray meets triggers everywhere (the slime's own, walkers, wander
// points): none of them may keep a cleared view see-through.
TEST_F(SteeringTest, ShippedCityClearsTheViewOnceTheSlimeIsInTheOpen) {
    StartRound();
    auto& p = player();
    p.playerController->setEnabled(false);
    // Held by weak reference: a rival may eat a small obstacle while the test runs.
    std::vector<platform::Ref<MakeTransparent>> obstacles;
    for (auto* see : engine().FindObjectsOfType<MakeTransparent>()) obstacles.emplace_back(see);
    ASSERT_FALSE(obstacles.empty());
    // The tallest obstacle hides the slime whatever the camera's height. Put the slime behind it
    // as the camera sees it, with the camera just short of its near side: a ray that starts
    // inside a box does not meet it.
    MakeTransparent* tallest = nullptr;
    Vec3 size(0);
    for (const auto& ref : obstacles) {
        auto* see = ref.get();
        auto* box = see ? see->object().GetComponent<platform::BoxCollider>() : nullptr;
        if (!box) continue;
        const Vec3 s = box->size() * see->transform().lossyScale();
        if (s.y > size.y) {
            tallest = see;
            size = s;
        }
    }
    ASSERT_NE(tallest, nullptr);
    StepSeconds(1.5);  // the camera rig settles behind the slime
    const float back = p.transform().position().z - p.CamRayOrigin->transform().position().z;
    const Vec3 behind = tallest->transform().position() + Vec3(0, 0, back - size.z / 2 - 1);
    p.transform().setPosition({behind.x, 0, behind.z});
    StepSeconds(1.5);  // the camera rig follows
    const bool blocked = !p.madeTransparent.empty();
    // Out into the middle of a crossing, far from anything tall.
    p.transform().setPosition({0, 0, 0});
    StepSeconds(2);
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(p.madeTransparent.empty());
    for (const auto& ref : obstacles) {
        if (auto* see = ref.get()) {
            EXPECT_FALSE(see->isTransparent) << see->object().name();
        }
    }
}

}  // namespace
}  // namespace game
