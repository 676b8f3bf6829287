/*
 * Drives an Animator both directly, by calling its Step with chosen times, and through engine
 * frames, where the time scale applies. Parameters set by name or by hash feed the bool weights
 * and the table's transitions, and the outcome is read back as weights, state names and normalized
 * time. Each test builds its own Engine, so no parameter or state carries over.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Animator.h"

using namespace platform;
using platform::testing::Step;

namespace {

TEST(RenderAnimator, ParametersByIdAndByNameAreTheSame) {
    Engine engine;
    auto* anim = engine.CreateObject("Slime").AddComponent<Animator>();
    const int run = Animator::StringToHash("Run");
    EXPECT_EQ(run, Animator::StringToHash("Run"));
    EXPECT_NE(run, Animator::StringToHash("OpenMouth"));
    EXPECT_FALSE(anim->GetBool(run));  // unset reads false

    anim->SetBool(run, true);
    EXPECT_TRUE(anim->GetBool("Run"));
    anim->SetBool("Run", false);
    EXPECT_FALSE(anim->GetBool(run));
    anim->SetFloat("RunSpeed", 1.5f);
    EXPECT_FLOAT_EQ(anim->GetFloat(Animator::StringToHash("RunSpeed")), 1.5f);
}

TEST(RenderAnimator, BoolWeightEasesTowardsTheParameter) {
    Engine engine;
    auto* anim = engine.CreateObject("Slime").AddComponent<Animator>();
    anim->blendTime = 0.2f;
    anim->SetBool("OpenMouth", true);
    anim->Step(0.1f);
    // 0.1 s of a 0.2 s blend is half the way from 0 to 1.
    EXPECT_NEAR(anim->GetBoolWeight(Animator::StringToHash("OpenMouth")), 0.5f, 1e-4f);
    // Another 0.2 s at that pace would reach 1.5, so this also checks that the weight stops at 1.
    anim->Step(0.2f);
    EXPECT_FLOAT_EQ(anim->GetBoolWeight(Animator::StringToHash("OpenMouth")), 1.f);
}

TEST(RenderAnimator, StatesOnLayersWithAndWithoutATable) {
    Engine engine;
    auto* anim = engine.CreateObject("Slime").AddComponent<Animator>();
    // Without a table, any played state becomes current on its layer.
    anim->Play("Jiggle", 2);
    EXPECT_EQ(anim->currentStateName(2), "Jiggle");
    EXPECT_EQ(anim->currentStateName(0), "");
    // Playing on layer 2 brings layers 0 and 1 into the count as well.
    EXPECT_EQ(anim->layerCount(), 3);

    // A table: a bool switches Idle <-> Run; a non-looping GotHit returns to Idle.
    anim->AddState(0, {"Idle"});
    anim->AddState(0, {"Run"});
    anim->AddState(0, {"GotHit", 0.5f, false, "Idle"});
    anim->AddBoolTransition(0, "Idle", "Run", "Run", true);
    anim->AddBoolTransition(0, "Run", "Idle", "Run", false);
    // No Play call was needed: filling the table is enough to make Idle current.
    EXPECT_EQ(anim->currentStateName(0), "Idle");

    anim->SetBool("Run", true);
    anim->Step(0.016f);
    EXPECT_EQ(anim->currentStateName(0), "Run");
    anim->SetBool("Run", false);
    anim->Step(0.016f);
    EXPECT_EQ(anim->currentStateName(0), "Idle");

    anim->Play("GotHit");  // layer -1 finds the layer whose table has it
    anim->Step(0.3f);
    EXPECT_EQ(anim->currentStateName(0), "GotHit");
    // 0.3 s into a 0.5 s state is 0.6; the next step passes the end at 0.6 s.
    EXPECT_NEAR(anim->normalizedTime(0), 0.6f, 1e-4f);
    anim->Step(0.3f);
    EXPECT_EQ(anim->currentStateName(0), "Idle");

    log::Capture capture;
    anim->Play("Dance", 0);  // not in the table: logged and ignored
    EXPECT_EQ(anim->currentStateName(0), "Idle");
    EXPECT_TRUE(capture.Contains("Dance"));
}

TEST(RenderAnimator, StatesAdvanceWithScaledFrameTime) {
    Engine engine;
    auto* anim = engine.CreateObject("Slime").AddComponent<Animator>();
    // Idle is named as the follow-up before it is added, so the order of AddState calls must not
    // matter.
    anim->AddState(1, {"Attack", 1.f, false, "Idle"});
    anim->AddState(1, {"Idle"});
    anim->Play("Attack", 1);
    engine.time().timeScale = 0.5f;
    Step(engine, 60);  // one real second at half speed
    EXPECT_EQ(anim->currentStateName(1), "Attack");
    // 122 frames at half speed make about 1.017 s, just past the one-second state.
    Step(engine, 62);
    EXPECT_EQ(anim->currentStateName(1), "Idle");
}

}  // namespace
