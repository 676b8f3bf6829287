/*
 * Drives the tween system through an engine stepped in fixed frames and compares values, callback
 * counts and handle states at chosen frames. Most tests create tweens through engine.tweens(), run
 * up to the frame before an expected change, then one more, so both early and late endings show.
 * The fixture holds the engine, two objects and the counters that callbacks write to. Easing
 * functions and curves are checked directly, without an engine. The last tests cover changes made
 * from inside callbacks and handles that outlive their tween or their engine.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;
using platform::testing::Recorder;
using platform::testing::Step;

namespace {

// Durations turn into frame counts through this step: 0.5 s is 30 frames and 0.1 s is 6. Changing
// it shifts the frame counts throughout the tests.
constexpr float kFrame = 1.f / 60;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// GoogleTest builds a new fixture for each test, so tweens and counters don't carry over. The
// engine must stay declared before a and b, because those references are initialised from it.
class TweenTest : public ::testing::Test {
protected:
    void Run(int frames) { Step(engine, frames, kFrame); }
    // A linear float tween from `from` to `to` writing into value.
    Tween FloatTween(float from, float to, float duration) {
        // Float takes no start value, only a getter, so the start has to be in place before the
        // tween first reads it. The setter writes to the same field, which means two of these
        // tweens running at once would fight over it.
        value = from;
        return engine.tweens()
            .Float([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }

    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    float value = 0;
    int completions = 0;
    int updates = 0;
};
using TweenSequenceTest = TweenTest;
using TweenSafetyTest = TweenTest;

// --- moves, eases, curves -----------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsTargetExactlyAtItsDuration) {
    const Vec3 target(3.1f, -0.7f, 12.3f);
    Tween t = engine.tweens().Move(a.transform(), target, 0.5f).OnComplete([&] { ++completions; });
    // One frame short of the 30 that make 0.5 s. OutQuad at 29/30 leaves 1/900 of the way, so z is
    // about 12.286: past 12 but not yet on the target.
    Run(29);
    EXPECT_NE(a.transform().position(), target);
    EXPECT_GT(a.transform().position().z, 12.f);  // default ease is well past halfway by now
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);

    Run(1);
    // Compared without a tolerance: the last frame has to land on the target itself, not on a
    // rounded interpolation near it.
    EXPECT_EQ(a.transform().position(), target);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
    // Further frames must not fire the completion a second time.
    Run(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, MoveIsInWorldSpaceAndLocalMoveInTheParentsSpace) {
    SceneObject& parent = engine.CreateObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& child = engine.CreateObject("Child", &parent);
    SceneObject& other = engine.CreateObject("Other", &parent);
    engine.tweens().Move(child.transform(), Vec3(0, 1, 0), 0.2f);
    engine.tweens().LocalMove(other.transform(), Vec3(0, 1, 0), 0.2f);
    Run(12);
    // Both tweens get the same numbers under a parent at x 10. Taken as world space they leave the
    // child at local x -10; taken as local space they leave the other at world x 10.
    ExpectNear(child.transform().position(), {0, 1, 0});
    ExpectNear(child.transform().localPosition(), {-10, 1, 0});
    ExpectNear(other.transform().position(), {10, 1, 0});
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsReadWhenTheDelayEnds) {
    value = 0;
    bool started = false;
    engine.tweens().Float([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f).SetDelay(0.5f).OnStart([&] {
        started = true;
    });
    // Half of the 0.5 s delay, so the start callback must still be waiting.
    Run(15);
    EXPECT_FALSE(started);
    value = 6;  // changed during the delay: the tween runs from here
    Run(15);
    EXPECT_TRUE(started);
    EXPECT_NEAR(value, 6.f, 1e-4f);
    Run(30);  // half of the run: OutQuad gives three quarters of the change
    EXPECT_NEAR(value, 6.f + 4.f * 0.75f, 1e-3f);
    Run(30);
    EXPECT_EQ(value, 10.f);
}

TEST(TweenEase, ValuesAtPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected numbers follow the usual easing formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25
    // = 0.125, and InOutCubic there is 4 * 0.25^3 = 0.0625. The back and elastic eases may leave
    // the range 0 to 1 on the way, as OutBack does with 1.0877 at its middle.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;

    // Every ease starts at exactly 0 and lands on exactly 1, so tweens end on their targets.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.f), 1.f) << e;
        // Input past the end is held at 1, so a frame that overshoots the duration can't push a
        // value beyond its target. NaN counts as the start and gives 0 instead of spreading into
        // the tweened value.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.5f), 1.f) << e;
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), std::numeric_limits<float>::quiet_NaN()), 0.f) << e;
    }
}

TEST(TweenCurve, EvaluatesLikeAnEngineCurve) {
    // A slope of 2 gives 1 at t 0.5. Outside its keys the curve holds the end values, so -1 gives
    // 0 and 3 gives 4.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // Flat at both ends, which makes it 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve peak =
        AnimationCurve::Through({{1, 0}, {0, 0}, {0.5f, 1}}, AnimationCurve::Interpolation::Linear);  // unsorted
    // The infinite tangent turns the segment into a step: the value stays 1 up to the second key
    // and becomes 3 exactly on it.
    const AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3, 0, 0}});
    // A curve without keys evaluates to 0 rather than reading a key that isn't there.
    const AnimationCurve empty;
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    const Case cases[] = {
        {&line, 0.5f, 1},           {&line, -1, 0},   {&line, 3, 4},        {&smooth, 0.5f, 0.5f},
        {&smooth, 0.25f, 0.15625f}, {&smooth, 1, 1},  {&peak, 0.25f, 0.5f}, {&peak, 0.5f, 1},
        {&peak, 0.75f, 0.5f},       {&step, 0.9f, 1}, {&step, 1, 3},        {&empty, 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

TEST_F(TweenTest, CurveEaseShapesTheTween) {
    // A there-and-back curve: the tween ends where it started.
    const AnimationCurve peak =
        AnimationCurve::Through({{0, 0}, {0.5f, 1}, {1, 0}}, AnimationCurve::Interpolation::Linear);
    engine.tweens().Scale(a.transform(), Vec3(3), 1.f).SetEase(peak);
    // The curve is at 1 halfway, so the scale reaches 3 there. At the end the curve is back at 0,
    // so finishing must use the curve's last value and not force the target.
    Run(30);
    ExpectNear(a.transform().localScale(), Vec3(3), 1e-3f);
    Run(30);
    ExpectNear(a.transform().localScale(), Vec3(1), 1e-5f);
}

TEST_F(TweenTest, TurnsReachTheirFacing) {
    a.transform().setEulerAngles({0, 90, 0});  // facing +x
    // The durations differ so that each turn is checked at its own end: 0.7 s is 42 frames, 0.5 s
    // is 30 and 1 s is 60.
    engine.tweens().LookAt(a.transform(), Vec3(0, 0, 10), 0.7f);
    b.transform().setPosition({5, 0, 0});
    engine.tweens().Rotate(b.transform(), Vec3(0, 180, 0), 0.5f);
    SceneObject& spinner = engine.CreateObject("Spinner");
    // A full turn ends in the facing it began with, so interpolating only between the two
    // orientations would show no movement. The angle itself has to be tweened, which puts the
    // spinner at 180 degrees after 30 frames.
    engine.tweens().LocalRotate(spinner.transform(), Vec3(0, 360, 0), 1.f).SetRelative().SetEase(Ease::Linear);

    Run(30);
    ExpectNear(b.transform().forward(), {0, 0, -1});
    ExpectNear(spinner.transform().forward(), {0, 0, -1}, 1e-3f);  // half of a full spin
    Run(12);
    ExpectNear(a.transform().forward(), {0, 0, 1});
    Run(18);
    ExpectNear(spinner.transform().forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(TweenTest, GetterSetterTweensForFloatsColoursAndVectors) {
    Color colour = Color::Black();
    Vec3 anchor(0);
    // Relative makes 3 an amount to add: the tween runs from 5 to 8 and passes 6.5 halfway.
    FloatTween(5, 3, 0.5f).SetRelative();
    engine.tweens()
        .ColorTo([&] { return colour; }, [&](const Color& c) { colour = c; }, Color(1, 0.5f, 0, 0), 0.5f)
        .SetEase(Ease::Linear);
    engine.tweens().Vector([&] { return anchor; }, [&](const Vec3& v) { anchor = v; }, Vec3(-75, -900, 0), 0.5f);
    Run(15);
    EXPECT_NEAR(value, 6.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
    // Alpha is tweened along with the colour channels: from the opaque 1 of black towards 0, it is
    // 0.5 at the middle.
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    Run(15);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(colour, Color(1, 0.5f, 0, 0));
    EXPECT_EQ(anchor, Vec3(-75, -900, 0));
}

// --- punch --------------------------------------------------------------------------------------

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        float strength, duration;
        int vibrato;
        float elasticity;
        float minAbove, maxBelow;  // the largest scale must exceed minAbove; the smallest stay above maxBelow
    };
    // Strength 0.3 with ten swings and full elasticity goes both ways; one swing without
    // elasticity springs out once (to the full strength) and never dips below the start.
    const Case cases[] = {
        {0.3f, 0.6f, 10, 1.f, 2.25f, -1e9f},
        {1.f, 0.4f, 1, 0.f, 2.99f, 2.f - 1e-6f},
    };
    for (const Case& c : cases) {
        a.transform().setLocalScale(Vec3(2));
        Tween t = engine.tweens()
                      .PunchScale(a.transform(), Vec3(c.strength), c.duration, c.vibrato, c.elasticity)
                      .OnComplete([&] { ++completions; });
        // Both extremes begin at the resting scale, so a swing that never goes below it leaves lo
        // at 2.
        float lo = 2, hi = 2;
        // The length is left to the tween itself. The extremes are sampled after every frame, the
        // finishing one included.
        while (t.IsActive()) {
            Run(1);
            lo = std::min(lo, a.transform().localScale().x);
            hi = std::max(hi, a.transform().localScale().x);
        }
        EXPECT_GT(hi, c.minAbove) << c.vibrato;
        // No swing may exceed the strength: at most 2.3 in the first case and 3 in the second,
        // apart from rounding.
        EXPECT_LE(hi, 2.f + c.strength + 1e-5f) << c.vibrato;
        // The -1e9 of the first case switches this bound off, since that punch is meant to dip
        // below 2; how far it dips is checked after the loop.
        EXPECT_GT(lo, c.maxBelow) << c.vibrato;
        EXPECT_EQ(a.transform().localScale(), Vec3(2)) << c.vibrato;
    }
    EXPECT_EQ(completions, 2);
    // With elasticity the punch goes below the start too.
    a.transform().setLocalScale(Vec3(1));
    engine.tweens().PunchScale(a.transform(), Vec3(0.3f), 0.6f, 10, 1.f);
    float lo = 1;
    // 36 frames are the whole 0.6 s, so the last one must also put the scale back exactly. A low
    // below 0.85 means the backward swing uses more than half of the 0.3 strength.
    for (int i = 0; i < 36; ++i) {
        Run(1);
        lo = std::min(lo, a.transform().localScale().x);
    }
    EXPECT_LT(lo, 0.85f);
    EXPECT_EQ(a.transform().localScale(), Vec3(1));
}

// --- loops and time -----------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        float at40, end;  // value after 40 frames (two thirds of a second), and where it ends
        int endFrame;
    };
    // A run lasts 30 frames, so frame 40 is a third into the second run. Yoyo plays that run
    // backwards and gives 1 - 1/3 = 2/3, while Restart begins again and gives 1/3. An even number
    // of yoyo runs ends at the start, an odd number at the target.
    const Case cases[] = {
        {LoopType::Yoyo, 2, 2.f / 3, 0.f, 60},     // on its way back
        {LoopType::Restart, 3, 1.f / 3, 1.f, 90},  // a third into the second run
        {LoopType::Yoyo, 3, 2.f / 3, 1.f, 90},
    };
    for (const Case& c : cases) {
        completions = 0;
        Tween t = FloatTween(0, 1, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Run(15);
        EXPECT_NEAR(value, 0.5f, 1e-4f);
        Run(25);
        EXPECT_NEAR(value, c.at40, 1e-4f);
        // 40 frames have passed, so this stops one frame before the end: for endFrame 60 it runs
        // 19 more, to frame 59.
        Run(c.endFrame - 41);
        EXPECT_TRUE(t.IsActive());
        Run(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, c.end);
        // Completion belongs to the whole tween and isn't fired after each loop.
        EXPECT_EQ(completions, 1);
    }

    // Forever, until killed; completing it lands on the end of the current run.
    Tween forever = FloatTween(0, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).SetId(5);
    // 600 frames are 20 whole runs, and the next 20 frames lie in the 21st, which goes forward.
    // That is why completing it lands on 1; in a backward run the end would be 0.
    Run(600);
    EXPECT_TRUE(engine.tweens().IsTweening(5));
    Run(20);
    engine.tweens().Kill(5, true);
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, ScaledTweensSlowWithTheTimeScaleAndUnscaledOnesDoNot) {
    engine.time().timeScale = 0.1f;
    engine.tweens().Move(a.transform(), Vec3(1, 0, 0), 1.f).SetEase(Ease::Linear);
    Tween real = engine.tweens().Move(b.transform(), Vec3(1, 0, 0), 1.f).SetEase(Ease::Linear).SetUnscaled();
    // One real second is 0.1 s of scaled time, so the scaled tween has covered a tenth of its way
    // when the unscaled one is done.
    Run(60);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(b.transform().position().x, 1.f);
    EXPECT_NEAR(a.transform().position().x, 0.1f, 1e-4f);
    // 590 frames in total give 59/60 of the scaled second, about 0.983; the following 10 finish
    // it.
    Run(530);
    EXPECT_NEAR(a.transform().position().x, 0.983f, 1e-3f);
    Run(10);
    EXPECT_EQ(a.transform().position().x, 1.f);

    // Paused at the halftime scale, a scaled tween barely moves; the unscaled UI still plays.
    engine.time().timeScale = 0.0001f;
    // 30 frames add only 0.00005 s of scaled time to this 0.5 s tween.
    engine.tweens().Move(a.transform(), Vec3(0, 0, 0), 0.5f);
    Tween ui = engine.tweens().Scale(b.transform(), Vec3(2), 0.5f).SetUnscaled();
    Run(30);
    EXPECT_GT(a.transform().position().x, 0.99f);
    EXPECT_FALSE(ui.IsActive());
}

// --- ids and targets ----------------------------------------------------------------------------

TEST_F(TweenTest, IdsRunningTestAndKillWithOrWithoutCompleting) {
    // The tween is stopped halfway in both rounds: a plain kill leaves the value at 5 and stays
    // silent, a completing kill jumps to 10 and fires the callback.
    for (bool complete : {false, true}) {
        completions = 0;
        FloatTween(0, 10, 1.f).SetId(42).OnComplete([&] { ++completions; });
        Run(30);
        EXPECT_TRUE(engine.tweens().IsTweening(42));
        EXPECT_FALSE(engine.tweens().IsTweening(43));
        EXPECT_EQ(engine.tweens().Kill(42, complete), 1);
        EXPECT_FALSE(engine.tweens().IsTweening(42));
        EXPECT_EQ(value, complete ? 10.f : 5.f) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0) << complete;
        // This goes past the tween's original end, so a killed tween that kept running would
        // change the value or complete again.
        Run(60);
        EXPECT_EQ(value, complete ? 10.f : 5.f) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0) << complete;
    }
    // No tween carries the id any more, so nothing is counted or completed.
    EXPECT_EQ(engine.tweens().Kill(42, true), 0);

    // Completing a tween still in its delay reads its start then jumps to the end.
    FloatTween(3, 9, 1.f).SetDelay(5).SetId(7);
    Run(1);
    engine.tweens().Kill(7, true);
    EXPECT_EQ(value, 9.f);

    // The id is free again once the tween has finished by itself.
    FloatTween(0, 1, 0.1f).SetId(8);
    // Six frames cover the 0.1 s.
    Run(6);
    EXPECT_FALSE(engine.tweens().IsTweening(8));
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweens) {
    // A component on b gives a second target that belongs to the same object but has to be told
    // apart from it.
    auto* slider = b.AddComponent<Recorder>();
    engine.tweens().Move(a.transform(), Vec3(1, 0, 0), 1.f);
    engine.tweens().Scale(a.transform(), Vec3(3), 1.f).OnComplete([&] { ++completions; });
    engine.tweens().Move(b.transform(), Vec3(1, 0, 0), 1.f);
    FloatTween(0, 1, 1.f).SetTarget(slider).OnComplete([&] { ++completions; });
    Run(10);
    EXPECT_TRUE(engine.tweens().IsTweening(a.transform()));

    // The result counts the tweens stopped. They are looked up through the transform here and
    // through the object in the next line, so both name the same target.
    EXPECT_EQ(engine.tweens().KillTarget(a.transform(), false), 2);
    EXPECT_FALSE(engine.tweens().IsTweening(a));
    EXPECT_TRUE(engine.tweens().IsTweening(b));
    EXPECT_TRUE(engine.tweens().IsTweening(*slider));
    EXPECT_EQ(completions, 0);

    EXPECT_EQ(engine.tweens().KillTarget(*slider, true), 1);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(engine.tweens().IsTweening(b));  // the object's move is not the component's

    // A sequence that moves the object counts as tweening it.
    TweenSequence s = engine.tweens().Sequence();
    s.Append(engine.tweens().Move(a.transform(), Vec3(0, 5, 0), 0.5f));
    Run(1);
    EXPECT_TRUE(engine.tweens().IsTweening(a));
    // The sequence counts as one; its inner move isn't counted separately. Completing it carries
    // the object to the end of that move.
    EXPECT_EQ(engine.tweens().KillTarget(a, true), 1);
    EXPECT_EQ(a.transform().position(), Vec3(0, 5, 0));
}

// Tweens are found by target through an index: a tween re-targeted leaves its old target, and
// killing with completion fires the callbacks in the order the tweens were made.
TEST_F(TweenTest, KillTargetFollowsRetargetingAndCreationOrder) {
    std::vector<int> fired;
    engine.tweens().Scale(a.transform(), Vec3(2), 1.f).OnComplete([&] { fired.push_back(1); });
    // The second SetTarget must take the tween out of b's entry, not just add it to a's.
    FloatTween(0, 1, 1.f).SetTarget(&b).SetTarget(&a).OnComplete([&] { fired.push_back(2); });
    TweenSequence s = engine.tweens().Sequence();
    s.Append(engine.tweens().Move(a.transform(), Vec3(0, 1, 0), 0.5f)).OnComplete([&] { fired.push_back(3); });
    engine.tweens().Move(a.transform(), Vec3(2, 0, 0), 1.f).OnComplete([&] { fired.push_back(4); });
    Run(1);
    EXPECT_FALSE(engine.tweens().IsTweening(b));
    // The four are the scale, the float, the sequence and the last move. The sequence fires third,
    // by its own place in the order of creation.
    EXPECT_EQ(engine.tweens().KillTarget(a, true), 4);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(engine.tweens().IsTweening(a));
    // Killed tweens are freed; new ones on the same target are found again.
    Run(1);
    engine.tweens().Move(a.transform(), Vec3(0), 1.f);
    EXPECT_TRUE(engine.tweens().IsTweening(a));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    auto* label = b.AddComponent<Recorder>();
    Tween move =
        engine.tweens().Move(a.transform(), Vec3(5, 0, 0), 1.f).SetId(1).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
    int writes = 0;
    // A getter and setter say nothing about whom they belong to, so SetTarget is what ties this
    // tween to the component's life.
    engine.tweens().Float([] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1.f).SetTarget(label).OnComplete([&] {
        ++completions;
    });
    SceneObject& coin = engine.CreateObject("Coin");
    // The sequence gets no target of its own here; it must end because the object its moves act on
    // is destroyed.
    TweenSequence flight = engine.tweens().Sequence();
    flight.Append(engine.tweens().Move(coin.transform(), Vec3(1, 1, 0), 0.3f))
        .Append(engine.tweens().Move(coin.transform(), Vec3(0), 0.3f));
    flight.OnComplete([&] { ++completions; });

    Run(10);
    const int updatesBefore = updates;
    const int writesBefore = writes;
    // No frame runs between these calls and the checks below, so the tweens have to count as ended
    // at once.
    engine.Destroy(&a);
    engine.Destroy(label);
    engine.Destroy(&coin);
    EXPECT_FALSE(engine.tweens().IsTweening(1));
    EXPECT_FALSE(move.IsActive());
    move.Kill(true);  // a kept handle does nothing now
    // Two seconds outlast all these tweens, so a survivor would show up as an update, a write or a
    // completion.
    Run(120);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completions, 0);
    // The tweens must be gone from the system, not merely idle in it.
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

// --- sequences ----------------------------------------------------------------------------------

TEST_F(TweenSequenceTest, AppendJoinIntervalAndCallbackTimings) {
    std::vector<std::string> events;
    // The returned callback keeps only the pointer to the text, which is fine for the string
    // literals passed here, and refers to events, which must outlive the sequence's callbacks.
    auto note = [&](const char* what) { return [&events, what] { events.push_back(what); }; };
    value = 0;
    TweenSequence s = engine.tweens().Sequence();
    // Join starts the scale together with the move, so they end at 0.25 s and 0.5 s. The interval
    // lasts until 0.7 s, where the callback fires and the float begins, ending at 1.0 s. The
    // joined scale adds nothing to the total.
    s.Append(engine.tweens().Move(a.transform(), Vec3(2, 0, 0), 0.5f).SetEase(Ease::Linear).OnComplete(note("move")))
        .Join(engine.tweens().Scale(a.transform(), Vec3(2), 0.25f).OnComplete(note("scale")))
        .AppendInterval(0.2f)
        .AppendCallback(note("callback"))
        .Append(engine.tweens()
                    .Float([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.3f)
                    .OnStart(note("float")));
    s.OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    Run(15);  // 0.25 s
    EXPECT_EQ(events, (std::vector<std::string>{"scale"}));
    EXPECT_NEAR(a.transform().position().x, 1.f, 1e-4f);  // both began at once
    Run(15);                                              // 0.5 s
    EXPECT_EQ(events, (std::vector<std::string>{"scale", "move"}));
    Run(11);  // 0.683 s: still in the interval
    EXPECT_EQ(events.size(), 2u);
    Run(1);  // 0.7 s
    EXPECT_EQ(events, (std::vector<std::string>{"scale", "move", "callback", "float"}));
    // Frame 59 of 60, the last one on which the sequence is still active.
    Run(17);
    EXPECT_TRUE(s.IsActive());
    Run(1);  // 1.0 s
    EXPECT_EQ(events, (std::vector<std::string>{"scale", "move", "callback", "float", "sequence"}));
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, SecondMoveStartsWhereTheFirstEnded) {
    // The coin flight: spring out with overshoot, then fly to the counter.
    a.transform().setPosition({0, 0, 100});
    TweenSequence s = engine.tweens().Sequence();
    // The second move must read its start when its turn comes, not when it is made. From (10, 10)
    // its middle is (-245, 455); from the original (0, 0) it would be (-250, 450), well outside
    // the tolerance used below.
    s.Append(engine.tweens().Move(a.transform(), Vec3(10, 10, 100), 0.5f).SetEase(Ease::OutBack))
        .Append(engine.tweens().Move(a.transform(), Vec3(-500, 900, 100), 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { ++completions; });
    Run(30);
    ExpectNear(a.transform().position(), {10, 10, 100});
    Run(15);
    ExpectNear(a.transform().position(), {-245, 455, 100}, 1e-2f);
    Run(15);
    EXPECT_EQ(a.transform().position(), Vec3(-500, 900, 100));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequenceTest, LoopingSequenceRewindsAndFiresItsCallbacksEachTime) {
    int calls = 0;
    TweenSequence s = engine.tweens().Sequence();
    s.Append(engine.tweens().Move(a.transform(), Vec3(1, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(engine.tweens().Move(a.transform(), Vec3(1, 1, 0), 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    // The second run is 0.05 s into a 0.5 s move, which gives x 0.1. The rewind also has to undo
    // the second move, or y would still be 1.
    Run(63);  // 1.05 s: just into the second run, back near the start
    EXPECT_EQ(calls, 1);
    ExpectNear(a.transform().position(), {0.1f, 0, 0}, 1e-3f);
    Run(57);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a.transform().position(), Vec3(1, 1, 0));

    // Yoyo: forward, then back through the same path.
    b.transform().setPosition({0, 0, 0});
    TweenSequence y = engine.tweens().Sequence();
    y.Append(engine.tweens().Move(b.transform(), Vec3(2, 0, 0), 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // 0.75 s is halfway through the backward run, so x is 1 again.
    Run(45);
    ExpectNear(b.transform().position(), {1, 0, 0}, 1e-3f);
    Run(15);
    EXPECT_EQ(b.transform().position(), Vec3(0, 0, 0));
}

TEST_F(TweenSequenceTest, CompletingJumpsThroughTheRestAndRefusesLateChanges) {
    int calls = 0;
    TweenSequence s = engine.tweens().Sequence();
    s.Append(engine.tweens().Move(a.transform(), Vec3(1, 0, 0), 0.5f))
        .AppendCallback([&] { ++calls; })
        .Append(engine.tweens().Scale(a.transform(), Vec3(4), 0.5f));
    s.OnComplete([&] { ++completions; });
    // Starts the sequence, because what is tested next is a change to one that is already playing.
    Run(5);
    log::Capture capture;
    Tween late = engine.tweens().Move(b.transform(), Vec3(1), 0.5f);
    s.Append(late);  // the sequence is already playing
    EXPECT_TRUE(capture.Contains("already started"));

    // The jump must pass through the steps it skips: the callback fires once, and the scale, which
    // hadn't begun, still reaches its target.
    s.Complete();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(a.transform().localScale(), Vec3(4));
    Run(30);
    EXPECT_EQ(b.transform().position(), Vec3(1));  // the refused tween ran by itself
}

// --- safety -------------------------------------------------------------------------------------

TEST_F(TweenSafetyTest, CallbacksMayMakeAndKillTweens) {
    // Killing itself from its own update.
    Tween self;
    self = FloatTween(0, 1, 1.f)
               .OnUpdate([&] {
                   // Completing from its own update must still fire the completion only once and
                   // leave the value at 1.
                   if (value > 0.5f) self.Kill(true);
               })
               .OnComplete([&] { ++completions; });

    // Making many tweens from a completion (the storage grows under the running loop),
    // and killing by id from inside a kill.
    std::vector<float> values(200, 0.f);
    engine.tweens().Move(a.transform(), Vec3(1), 0.1f).OnComplete([&] {
        for (float& v : values) engine.tweens().Float([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.1f).SetId(9);
        engine.tweens().Scale(a.transform(), Vec3(2), 0.1f).SetId(10).OnComplete([&] {
            // The scale is completing when it asks for its own id to be completed, and this must
            // not run the completion again.
            engine.tweens().Kill(10, true);
        });
    });
    // The move lasts 0.1 s, so its completion creates the other tweens during the sixth frame.
    Run(6);
    EXPECT_TRUE(engine.tweens().IsTweening(9));
    EXPECT_EQ(values[0], 0.f);  // made during this frame's pass: they move from the next frame
    Run(1);
    EXPECT_GT(values[0], 0.f);
    EXPECT_EQ(engine.tweens().Kill(9, true), 200);
    EXPECT_EQ(values[199], 1.f);
    // Frame 31 in all, where the first tween is past 0.5 and has completed itself; the scale made
    // on frame 6 ended well before.
    Run(24);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(a.transform().localScale(), Vec3(2));
}

TEST_F(TweenSafetyTest, KeptHandlesGoInertAndNeverReachANewerTween) {
    Tween old = FloatTween(0, 1, 0.1f);
    // More than the six frames this tween needs, so it has finished and been freed.
    Run(10);
    EXPECT_FALSE(old.IsActive());
    // The freed storage is reused by the next tween; the old handle must not reach it.
    Tween fresh = FloatTween(0, 1, 1.f);
    old.Kill(true);
    // Calls chained on a stale handle must be harmless too. If they reached the new tween, its
    // completion would be counted at the end.
    old.SetLoops(-1).OnComplete([&] { ++completions; });
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(old.Elapsed(), 0.f);
    // A handle that never had a tween behaves like one whose tween is gone.
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    Run(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, 1.f);
}

TEST(TweenLifetime, HandlesOutliveTheEngine) {
    // Lives outside the block so that the handle is still there after the engine is destroyed.
    Tween kept;
    {
        Engine engine;
        SceneObject& o = engine.CreateObject("O");
        // Looping forever keeps the tween running until the engine goes, so the handle turns
        // inactive because of that and not because the tween ended.
        kept = engine.tweens().Move(o.transform(), Vec3(1), 1.f).SetLoops(-1);
        engine.Frame(kFrame);
    }
    EXPECT_FALSE(kept.IsActive());
    // With the engine gone, the handle has to notice that by itself and do nothing.
    kept.Kill(true);
    Engine next;
    EXPECT_FALSE(kept.IsActive());  // a new engine's tweens are not the old one's
    EXPECT_EQ(next.tweens().activeCount(), 0u);
}

}  // namespace
