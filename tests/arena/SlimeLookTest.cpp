// How a slime draws a swallow and its crown: drawing only, in the shipped play scene.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "arena/SlimeLook.h"
#include "arena/slimeCharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {
namespace {

using platform::Bounds;
using platform::Vec3;

bool Inside(const Bounds& inner, const Bounds& outer, float slack) {
    const Vec3 lo = inner.min() - outer.min(), hi = outer.max() - inner.max();
    return glm::all(glm::greaterThanEqual(lo, Vec3(-slack))) && glm::all(glm::greaterThanEqual(hi, Vec3(-slack)));
}

// The mouth is the face part drawn in its colour.
const platform::RenderPart* Mouth(const platform::Renderer& body) {
    for (const auto& part : body.parts)
        if (part.color.r > 0.25f && part.color.r < 0.3f && part.color.g < 0.1f) return &part;
    return nullptr;
}

// How much of the screen's height a box covers.
float ScreenShare(const platform::Engine& engine, const Bounds& b) {
    const platform::Camera* camera = platform::Camera::main(engine);
    float low = 1e9f, high = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const float y = camera->WorldToViewportPoint(b.center + sign * b.extents()).y;
        low = std::min(low, y), high = std::max(high, y);
    }
    return high - low;
}

class SlimeLookTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    void SetUp() override {
        GameFixture::SetUp();
        Load(kPlaySceneSmall);
        StepPastCountdown();
    }
};

TEST_F(SlimeLookTest, ASwallowedThingIsDrawnIntoTheOpenMouthAndSunkInsideTheBody) {
    auto& p = player();
    auto* body = p.Body.get();
    ASSERT_TRUE(body);
    // A thing taller than the slime, standing on it: the next physics step swallows it.
    auto& prop = engine().CreateObject("TallProp");
    prop.setTag("Obs");
    prop.transform().setPosition(p.transform().position());
    prop.AddComponent<platform::BoxCollider>(Vec3(0, 1.5f, 0), Vec3(1, 3, 1));
    auto& shape = engine().CreateObject("Shape", &prop);
    shape.transform().setLocalPosition({0, 1.5f, 0});
    shape.transform().setLocalScale({1, 3, 1});
    auto* drawn = shape.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box);
    platform::Ref<platform::SceneObject> ref = &prop;
    p.transform().Translate({0.01f, 0, 0});
    StepUntil([&] { return prop.parent() == p.InsideMouth.get(); }, 1);
    ASSERT_EQ(prop.parent(), p.InsideMouth.get());
    const double swallowed = engine().time().time;

    // It starts where it stands, at its own size.
    StepFrames(1);
    EXPECT_GT(drawn->drawnBounds().size.y, 0.9f * drawn->worldBounds().size.y);
    EXPECT_LT(glm::distance(drawn->drawnBounds().center, drawn->worldBounds().center), 0.2f);

    // Half way the mouth is wide open around it, and it is no taller than the slime.
    StepSeconds(0.3);
    const auto* mouth = Mouth(*body);
    ASSERT_TRUE(mouth);
    EXPECT_GT(mouth->size.y, 0.15f);
    EXPECT_LT(drawn->drawnBounds().size.y, body->worldBounds().size.y);

    // Before it is gone, it is drawn wholly inside the body, whatever its own size.
    StepSeconds(1.2 - (engine().time().time - swallowed));
    ASSERT_TRUE(ref);
    EXPECT_TRUE(Inside(drawn->drawnBounds(), body->worldBounds(), 1e-3f))
        << "drawn " << drawn->drawnBounds().size.y << " high inside a body " << body->worldBounds().size.y;

    // Once it is gone the mouth closes again.
    StepSeconds(1);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(Mouth(*body));
    EXPECT_LT(Mouth(*body)->size.y, 0.05f);
}

TEST_F(SlimeLookTest, ABigLeadersCrownKeepsWithinItsShareOfTheScreen) {
    auto& p = player();
    auto* crown = p.CrownObj.get();
    ASSERT_TRUE(crown);
    crown->SetActive(true);
    auto* drawn = crown->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(drawn);
    const float cap = engine().FindObjectOfType<SlimeLook>()->swallowLook.crownMaxScreenShare;
    ASSERT_GT(cap, 0);

    // A small slime wears its crown as authored.
    StepFrames(2);
    EXPECT_FALSE(drawn->drawTransform);

    p.transform().setLocalScale(Vec3(40));
    p.targetScale = 40;
    StepSeconds(3);  // the camera pulls back
    crown->SetActive(true);
    StepFrames(1);
    ASSERT_GT(ScreenShare(engine(), drawn->worldBounds()), cap);  // a crown that would be too big
    EXPECT_LE(ScreenShare(engine(), drawn->drawnBounds()), cap * 1.05f);
    // It still sits on the head, not floating above it.
    EXPECT_LE(drawn->drawnBounds().min().y, drawn->worldBounds().min().y);
}

// The face is kept between frames while nothing about it changes; each of its inputs must
// still show on the very next frame.
TEST_F(SlimeLookTest, TheFaceFollowsABlinkALookAndTheMouthOnTheNextFrame) {
    auto* body = player().Body.get();
    ASSERT_TRUE(body);
    auto* look = body->object().GetComponent<SlimeLook>();
    ASSERT_TRUE(look);
    auto white = [&] {  // the first eye's white
        for (const auto& part : body->parts)
            if (part.color == platform::Color(1, 1, 1, 1)) return part;
        return platform::RenderPart{};
    };
    auto pupilX = [&] {
        for (const auto& part : body->parts)
            if (part.color.r < 0.1f && part.color.b > 0.09f) return part.offset.x;
        return 0.f;
    };
    StepUntil([&] { return white().size.y > 0.2f; }, 5);  // eyes open
    const float ahead = pupilX();
    look->eyeLook = {1, 0};
    StepFrames(1);
    EXPECT_NEAR(pupilX() - ahead, 0.035f, 1e-4f);

    ASSERT_TRUE(Mouth(*body));
    const float closed = Mouth(*body)->size.y;
    look->mouthOpen = 1;
    StepFrames(1);
    EXPECT_GT(Mouth(*body)->size.y, closed + 0.15f);
    look->mouthOpen = 0;
    StepFrames(1);
    EXPECT_FLOAT_EQ(Mouth(*body)->size.y, closed);

    // A blink lasts a few frames, every few seconds.
    EXPECT_LT(StepUntil([&] { return white().size.y < 0.1f; }, 5), 5);
    EXPECT_LT(StepUntil([&] { return white().size.y > 0.2f; }, 1), 1);
}

}  // namespace
}  // namespace game
