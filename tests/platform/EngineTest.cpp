/*
 * Builds tiny scenes in code, steps the engine over them and checks the order and timing of what
 * happens. Much of the evidence is a Journal: Recorder behaviours and the Waiter append text
 * entries as their hooks, scheduled calls and sequences run, and a test compares the list,
 * searches it with IndexOf or clears it before the part it cares about. Work done outside a frame
 * generally takes effect at once, while destruction and scene loads asked for inside one wait for
 * its end, so where a call is made matters as much as the call. Slots and run values belong to
 * whichever engine is bound to the thread.
 */
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/EngineSlot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiRect.h"

using namespace platform;
using platform::testing::Journal;
using platform::testing::Recorder;
using platform::testing::Step;

namespace {

// Gives the position of the first match, or -1 when the entry is absent. Since -1 is less than any
// real position, an ordering check between two entries needs its own check that the earlier one is
// there.
std::ptrdiff_t IndexOf(const Journal& j, const std::string& entry) {
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : it - j.begin();
}

// Loading a scene holds the hooks back until its builder function has returned. Then each
// behaviour gets create and enable as a pair, and start waits for the first frame.
TEST(EngineScene, EveryBehaviourOfANewSceneIsCreatedBeforeAnyStarts) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    engine.scenes().Register(0, "Fixture", [&](Engine& e) {
        auto& a = e.CreateObject("A");
        a.AddComponent<Recorder>(&journal, "a");
        auto& b = e.CreateObject("B", &a);
        b.AddComponent<Recorder>(&journal, "b")->recordFrames = true;
        // Nothing may be created while the scene is still being built.
        EXPECT_TRUE(journal.empty());
    });
    engine.scenes().LoadScene(0);
    // The pairs are not split into all creates followed by all enables, so when a's enable hook
    // runs, b's create hook has not run yet.
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));

    Step(engine, 1);
    // Both starts come before the first update. Recorder a did not set recordFrames, so no update
    // entry is expected from it.
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "b:update"}));
}

// Activity is inherited: the child's own flag stays on throughout, yet its behaviour gets no hook
// while the parent is off.
TEST(EngineScene, InactiveObjectIsCreatedWhenFirstActivated) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    auto& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    auto& child = engine.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(&journal, "c");
    Step(engine, 3);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    // SetActive runs create and enable before it returns, with no frame in between. Start still
    // needs the next frame.
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable"}));
    Step(engine, 1);
    EXPECT_EQ(journal.back(), "c:start");

    parent.SetActive(false);
    // Switching the parent off reports disable on the child's behaviour at once. The child's own
    // flag is untouched, which is why activeSelf and activeInHierarchy differ below.
    EXPECT_EQ(journal.back(), "c:disable");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

// Creation depends on the object being active, while enable and start also depend on the
// behaviour's own switch.
TEST(EngineScene, DisabledBehaviourIsCreatedButNotStartedUntilEnabled) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    auto& o = engine.CreateObject("O");
    // Outside a construction block AddComponent runs create and enable before it returns, so
    // setEnabled(false) would come too late to prevent the enable entry. The block delays both
    // hooks until EndConstruction.
    engine.BeginConstruction();
    auto* r = o.AddComponent<Recorder>(&journal, "r");
    r->setEnabled(false);
    engine.EndConstruction();
    Step(engine, 2);
    EXPECT_EQ(journal, (Journal{"r:create"}));
    r->setEnabled(true);
    Step(engine, 1);
    EXPECT_EQ(journal, (Journal{"r:create", "r:enable", "r:start"}));
}

// Destroying an object takes its children and their components with it. The three references watch
// one of each kind: the object itself, its child and the behaviour on that child.
TEST(EngineObjects, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    auto& o = engine.CreateObject("Prop");
    auto& child = engine.CreateObject("Part", &o);
    Ref<Recorder> behaviour = child.AddComponent<Recorder>(&journal, "p");
    Ref<SceneObject> object = &o;
    Ref<SceneObject> part = &child;

    // Asks for the destruction from inside an update, which is what makes it deferred. The test on
    // the reference keeps Destroy from being handed an empty one.
    struct Killer : Behaviour {
        Ref<SceneObject> victim;
        void OnUpdate() override {
            if (victim) engine().Destroy(victim.get());
        }
    };
    engine.CreateObject("Killer").AddComponent<Killer>()->victim = object;
    engine.Frame(1.f / 60);  // start frame; the killer's first update destroys
    // Destroyed at the end of the frame in which it was asked for.
    EXPECT_FALSE(object);
    EXPECT_FALSE(part);
    EXPECT_FALSE(behaviour);
    EXPECT_EQ(engine.Find("Prop"), nullptr);
    EXPECT_EQ(journal.back(), "p:destroy");
    // This check must accompany the next one: a missing disable entry would read as -1 and pass
    // the less-than comparison.
    EXPECT_GE(IndexOf(journal, "p:disable"), 0);
    EXPECT_LT(IndexOf(journal, "p:disable"), IndexOf(journal, "p:destroy"));
}

// A frame's hooks reach only behaviours that are started, enabled, on an active object and
// not on their way out, whichever of these is what stops the others.
TEST(EngineObjects, FrameHooksSkipWhatIsOffOrOnItsWayOut) {
    Journal journal;
    Engine engine;
    // Both references are empty during the first frame, so the killer does nothing until the test
    // fills them in for the second.
    struct Killer : Behaviour {
        Ref<Component> component;
        Ref<SceneObject> object;
        void OnUpdate() override {
            if (component) engine().Destroy(component.get());
            if (object) engine().Destroy(object.get());
        }
    };
    auto* killer = engine.CreateObject("Killer").AddComponent<Killer>();  // updates before the others
    auto add = [&](const std::string& label, SceneObject* parent = nullptr) {
        auto* r = engine.CreateObject(label, parent).AddComponent<Recorder>(&journal, label);
        r->recordFrames = true;
        return r;
    };
    // The control case: nothing is done to this one, so it is the single behaviour still expected
    // to update in the second frame.
    add("on");
    auto* disabled = add("disabled");
    auto* inactive = add("inactive");
    auto& parent = engine.CreateObject("parent");
    add("child", &parent);
    auto* goingComponent = add("component destroyed");
    auto* goingObject = add("object destroyed");
    engine.Frame(1.f / 60);
    // Shows that the child did update while its parent was active, which gives its absence from
    // the second frame a meaning.
    EXPECT_GE(IndexOf(journal, "child:update"), 0);

    journal.clear();
    disabled->setEnabled(false);
    inactive->object().SetActive(false);
    parent.SetActive(false);
    killer->component = goingComponent;
    killer->object = &goingObject->object();
    // The killer updates first, so the two doomed behaviours still exist when their turn comes,
    // because removal waits for the frame's end. They must be passed over all the same.
    engine.Frame(1.f / 60);
    // The journal also holds disable and destroy entries from this frame, so the update entries
    // are picked out before comparing.
    std::vector<std::string> updated;
    for (const auto& entry : journal)
        if (entry.ends_with(":update")) updated.push_back(entry);
    EXPECT_EQ(updated, std::vector<std::string>{"on:update"});
}

// Removing one component leaves its object in the scene, and both the reference and the look-up by
// class stop finding it.
TEST(EngineObjects, DestroyedComponentReadsEmptyAndObjectLivesOn) {
    Engine engine;
    auto& o = engine.CreateObject("O");
    Ref<Recorder> r = o.AddComponent<Recorder>();
    engine.Destroy(r.get());  // outside a frame: at once
    EXPECT_FALSE(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.Find("O"), &o);
}

// Look-ups are remembered per object; every way a component comes or goes must show at once.
TEST(EngineObjects, ComponentLookUpsFollowComponentsComingAndGoing) {
    // Lets a test run a lambda from within a frame. An empty std::function throws when called,
    // hence the test before the call.
    struct Hook : Behaviour {
        std::function<void()> onUpdate;
        void OnUpdate() override {
            if (onUpdate) onUpdate();
        }
    };
    Engine engine;
    auto& o = engine.CreateObject("O");
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // "none" is remembered too
    auto* first = o.AddComponent<Recorder>();
    EXPECT_EQ(o.GetComponent<Recorder>(), first);
    EXPECT_EQ(o.GetComponent<Behaviour>(), first);  // asked for by a base class

    // Inside a frame destruction waits for the frame's end, but the look-up forgets it at once
    // and finds the next one of the class.
    auto* second = o.AddComponent<Recorder>();
    EXPECT_EQ(o.GetComponent<Recorder>(), first);
    // Starts out as first, so the check after the frame fails if the hook did not run at all.
    Recorder* seenInFrame = first;
    auto* hook = engine.CreateObject("Hook").AddComponent<Hook>();
    hook->onUpdate = [&] {
        engine.Destroy(first);
        seenInFrame = o.GetComponent<Recorder>();
    };
    Step(engine, 1);
    EXPECT_EQ(seenInFrame, second);
    EXPECT_EQ(o.GetComponent<Recorder>(), second);
    engine.Destroy(second);  // outside a frame: at once
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    // The look-up by base class was answered with first earlier on, so that remembered answer has
    // to be dropped too, not just the one for Recorder.
    EXPECT_EQ(o.GetComponent<Behaviour>(), nullptr);
}

// The parent is moved, scaled and turned before the child joins it, so keeping the world pose
// forces all of these to be undone in the child's local values.
TEST(EngineObjects, ReparentingKeepsTheWorldPose) {
    Engine engine;
    auto& a = engine.CreateObject("A");
    a.transform().setPosition({10, 0, 0});
    a.transform().setLocalScale({2, 2, 2});
    a.transform().setEulerAngles({0, 90, 0});
    auto& b = engine.CreateObject("B");
    b.transform().setPosition({1, 2, 3});

    // World position and scale stay as they were. The child's world scale is 1 and the parent's is
    // 2, so the local scale becomes 1 / 2 = 0.5.
    b.SetParent(&a);
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-4);
    EXPECT_NEAR(b.transform().localScale().x, 0.5, 1e-4);

    // Moving the parent carries the child along.
    a.transform().setPosition({20, 0, 0});
    // The parent went from x 10 to x 20, and the child follows by the same 10: from 1 to 11.
    EXPECT_NEAR(b.transform().position().x, 11, 1e-4);

    // An object without a parent has the same local and world position, which is what the next
    // check compares.
    b.SetParent(nullptr, /*keepWorldPose=*/false);
    EXPECT_NEAR(b.transform().position().x, b.transform().localPosition().x, 1e-6);
}

TEST(EngineObjects, FindsByNameTagTypeAndPath) {
    Engine engine;
    auto& root = engine.CreateObject("Canvas");
    engine.CreateObject("Label", &root);
    auto& second = engine.CreateObject("Label", &root);
    second.setTag("Player");
    second.AddComponent<Recorder>();
    auto& hidden = engine.CreateObject("Hidden", &root);
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);

    // The index counts siblings of the same name from 0, and the first goes without one. Hidden is
    // the third child of the canvas, yet its path needs no index because no sibling shares its
    // name.
    EXPECT_EQ(engine.PathOf(second), "Canvas/Label[1]");
    EXPECT_EQ(engine.PathOf(hidden), "Canvas/Hidden");
    EXPECT_EQ(engine.FindByPath("Canvas/Label[1]"), &second);
    EXPECT_EQ(engine.FindByPath("Canvas/Label"), root.child(0));
    // An index past the last match, or one that is not a number, gives null.
    EXPECT_EQ(engine.FindByPath("Canvas/Label[7]"), nullptr);
    EXPECT_EQ(engine.FindByPath("Canvas/Label[x]"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Player"), &second);
    EXPECT_EQ(engine.Find("Hidden"), nullptr);  // inactive objects are not found by name
    // Searching by type skips inactive objects unless told otherwise, while PathOf above and
    // FindChild below do reach the hidden one.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(/*includeInactive=*/true).size(), 2u);
    EXPECT_EQ(root.FindChild("Hidden"), &hidden);
}

TEST(EngineObjects, PrefabCopiesAreCreatedAfterTheyAreBuilt) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    // The builder makes the copy and returns its root. The "built" entry marks the moment
    // construction ends, so hooks that ran too early would show up ahead of it.
    Prefab coin{"Coin", [&](Engine& e, SceneObject* parent) -> SceneObject& {
                    auto& o = e.CreateObject("Coin", parent);
                    e.CreateObject("Shine", &o).AddComponent<Recorder>(&journal, "shine");
                    o.AddComponent<Recorder>(&journal, "coin");
                    journal.push_back("built");
                    return o;
                }};
    auto& copy = engine.Instantiate(coin, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    // Hooks follow the order in which the components were added, not the hierarchy: Shine sits on
    // the child but was added before the Recorder on the root.
    EXPECT_EQ(journal, (Journal{"built", "shine:create", "shine:enable", "coin:create", "coin:enable"}));
    EXPECT_NEAR(copy.transform().position().y, 2, 1e-6);
}

// --- sequences and scheduled calls ------------------------------------------------------------

class Waiter : public Behaviour {
    PLATFORM_CLASS(Waiter)
public:
    // Set by the fixture's SetUp before anything runs. The methods below use it without testing
    // for null.
    Journal* journal = nullptr;
    void Grant() { journal->push_back("grant"); }
    // The text is taken by value, so it lives in the coroutine's own frame and is still there
    // after the wait, when the caller's temporary is long gone.
    Sequence WaitThenNote(float seconds, std::string what) {
        co_await WaitSeconds(seconds);
        journal->push_back(what);
    }
    Sequence WaitRealThenNote(float seconds, std::string what) {
        co_await WaitRealSeconds(seconds);
        journal->push_back(what);
    }
    // Awaiting Nested suspends this sequence until the nested one has run to its end, so "after
    // nested" cannot come before "nested".
    Sequence Steps() {
        journal->push_back("first");  // runs at once
        co_await NextFrame();
        journal->push_back("second");
        co_await Nested();
        journal->push_back("after nested");
    }
    Sequence Nested() {
        co_await WaitSeconds(0.1f);
        journal->push_back("nested");
    }
};

// Registers Grant under its name, which is how Invoke, InvokeRepeating and CancelInvoke refer to
// it. The function-local static is built on the first call and shared afterwards.
const ClassInfo& Waiter::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Waiter>("Waiter", &Behaviour::StaticClass()).Method("Grant", &Waiter::Grant).Build();
    return info;
}

struct SequenceFixture : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    Waiter* waiter = nullptr;
    void SetUp() override {
        waiter = engine.CreateObject("W").AddComponent<Waiter>();
        waiter->journal = &journal;
        // Runs one frame so that the waiter is already started, and each test counts its waits
        // from a running engine.
        Step(engine, 1);
    }
};

TEST_F(SequenceFixture, FirstStepRunsAtOnceThenFramesAndNestedSequences) {
    waiter->StartSequence(waiter->Steps());
    // No frame has passed since StartSequence, so this entry was written inside that call.
    EXPECT_EQ(journal, (Journal{"first"}));
    Step(engine, 1);
    EXPECT_EQ(journal, (Journal{"first", "second"}));
    // The nested wait of 0.1 s fits into these 0.12 s, and the outer sequence has to resume within
    // what is left.
    platform::testing::StepSeconds(engine, 0.12);
    EXPECT_EQ(journal, (Journal{"first", "second", "nested", "after nested"}));
}

// A call and a wait of equal length, begun together, must come due in the same frame, with the
// call going first.
TEST_F(SequenceFixture, ScheduledCallRunsBeforeASequenceWaitOfTheSameLengthInTheSameFrame) {
    waiter->Invoke("Grant", 1.f);
    waiter->StartSequence(waiter->WaitThenNote(1.f, "waited"));
    std::uint64_t grantFrame = 0, waitFrame = 0;
    // One second takes about 60 frames. The limit of 120 ends the loop if either entry fails to
    // appear.
    for (int i = 0; i < 120 && journal.size() < 2; ++i) {
        engine.Frame(1.f / 60);
        // Zero means not seen yet. The first frame with an entry gives the call's time and the
        // frame with two gives the wait's, so a gap between them shows as different numbers.
        if (!grantFrame && !journal.empty()) grantFrame = engine.time().frameCount;
        if (journal.size() == 2) waitFrame = engine.time().frameCount;
    }
    EXPECT_EQ(journal, (Journal{"grant", "waited"}));
    EXPECT_EQ(grantFrame, waitFrame);
}

TEST_F(SequenceFixture, SequencesStopWithTheirOwner) {
    waiter->StartSequence(waiter->WaitThenNote(0.5f, "deactivated-late"));
    waiter->object().SetActive(false);
    platform::testing::StepSeconds(engine, 1);
    // Switching the object back on does not revive the sequence: deactivation ended it for good
    // rather than pausing it.
    waiter->object().SetActive(true);
    platform::testing::StepSeconds(engine, 1);
    EXPECT_TRUE(journal.empty());

    waiter->StartSequence(waiter->WaitThenNote(0.5f, "destroyed-late"));
    engine.Destroy(&waiter->object());
    platform::testing::StepSeconds(engine, 1);
    EXPECT_TRUE(journal.empty());
    // The sequence is removed along with its owner, not left behind waiting.
    EXPECT_EQ(engine.sequences().count(), 0u);
}

// Two sequences of the same length on one owner show that a handle stops just its own. The handle
// of a sequence that ran to its end also reads as not running.
TEST_F(SequenceFixture, StoppedByHandle) {
    auto keep = waiter->StartSequence(waiter->WaitThenNote(0.2f, "kept"));
    auto stop = waiter->StartSequence(waiter->WaitThenNote(0.2f, "stopped"));
    EXPECT_TRUE(engine.sequences().IsRunning(stop));
    waiter->StopSequence(stop);
    EXPECT_FALSE(engine.sequences().IsRunning(stop));
    platform::testing::StepSeconds(engine, 0.5);
    EXPECT_EQ(journal, (Journal{"kept"}));
    EXPECT_FALSE(engine.sequences().IsRunning(keep));
}

TEST_F(SequenceFixture, TimeScaleSlowsScaledWaitsButNotRealTimeWaits) {
    // At a tenth of normal speed, 0.5 scaled seconds take 5 real ones, or 300 frames. The steps
    // below add up to 36, then 276, then 306 frames, so the last two fall on either side of that
    // mark.
    engine.time().timeScale = 0.1f;
    waiter->StartSequence(waiter->WaitThenNote(0.5f, "scaled"));
    waiter->StartSequence(waiter->WaitRealThenNote(0.5f, "real"));
    Step(engine, 36);  // 0.6 s of real time
    EXPECT_EQ(journal, (Journal{"real"}));
    Step(engine, 4 * 60);  // 4.6 s real: 0.46 s scaled, still waiting
    EXPECT_EQ(journal, (Journal{"real"}));
    Step(engine, 30);  // 5.1 s real: 0.51 s scaled
    EXPECT_EQ(journal, (Journal{"real", "scaled"}));
}

TEST_F(SequenceFixture, RepeatingCallsAndCancel) {
    // The first number is the delay before the first call, the second the gap between calls.
    waiter->InvokeRepeating("Grant", 0.5f, 0.25f);
    platform::testing::StepSeconds(engine, 1.01);
    EXPECT_EQ(journal.size(), 3u);  // at 0.5, 0.75, 1.0
    EXPECT_TRUE(waiter->IsInvoking("Grant"));
    waiter->CancelInvoke("Grant");
    // Without the cancel this second would bring four more calls, at 1.25, 1.5, 1.75 and 2.0.
    platform::testing::StepSeconds(engine, 1);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(SequenceFixture, UnknownMethodNameIsReportedAndNothingRuns) {
    log::Capture captured;
    // The unknown name is reported when the call is scheduled, not when it would have come due.
    waiter->Invoke("NoSuchMethod_Internal", 0.1f);
    EXPECT_TRUE(captured.Contains("NoSuchMethod_Internal"));
    EXPECT_FALSE(waiter->IsInvoking("NoSuchMethod_Internal"));
    platform::testing::StepSeconds(engine, 0.5);
    EXPECT_TRUE(journal.empty());
}

// --- scenes -----------------------------------------------------------------------------------

TEST(EngineSceneLoading, BackgroundLoadReachesPointNineBeforeTheSwitch) {
    Engine engine;
    engine.scenes().Register(0, "Home", [](Engine& e) { e.CreateObject("HomeThing"); });
    engine.scenes().Register(1, "Play", [](Engine& e) { e.CreateObject("PlayThing"); });
    engine.scenes().LoadScene(0);
    auto load = engine.scenes().LoadSceneDelayed(1);
    ASSERT_TRUE(load);
    std::vector<float> progress;
    bool sawNineBeforeSwitch = false;
    for (int i = 0; i < 30 && !load->isDone(); ++i) {
        engine.Frame(1.f / 60);
        // Progress is noted just for frames in which the load is still under way, and during all
        // of those the old scene must stay the active one.
        if (!load->isDone()) {
            progress.push_back(load->progress());
            EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
            // The small tolerance allows for float rounding around 0.9.
            if (load->progress() >= 0.9f - 1e-6f) sawNineBeforeSwitch = true;
        }
    }
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(sawNineBeforeSwitch);
    EXPECT_GE(progress.size(), 3u);  // rises over several frames
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_NE(engine.Find("PlayThing"), nullptr);
    EXPECT_EQ(engine.Find("HomeThing"), nullptr);
}

TEST(EngineSceneLoading, UnloadKeepsOnlySurvivingObjects) {
    Journal journal;  // outlives the engine, whose shutdown still reports hooks
    Engine engine;
    engine.scenes().Register(0, "Home", [&](Engine& e) {
        auto& keeper = e.CreateObject("Keeper");
        keeper.AddComponent<Recorder>(&journal, "keeper");
        e.DontDestroyOnLoad(keeper);
        e.CreateObject("Local").AddComponent<Recorder>(&journal, "local");
    });
    engine.scenes().Register(1, "Play", [](Engine&) {});
    engine.scenes().LoadScene(0);
    Step(engine, 1);
    // Drops the entries from building and starting Home, so what follows comes from the switch
    // alone.
    journal.clear();
    engine.scenes().LoadScene(1);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_EQ(engine.Find("Local"), nullptr);
    // The keeper leaves no entry: it is neither disabled nor created again as it passes from one
    // scene to the next.
    EXPECT_EQ(journal, (Journal{"local:disable", "local:destroy"}));
}

TEST(EngineSceneLoading, UnknownBuildIndexIsReportedAndIgnored) {
    Engine engine;
    engine.scenes().Register(0, "Home", [](Engine& e) { e.CreateObject("HomeThing"); });
    engine.scenes().LoadScene(0);
    log::Capture captured;
    EXPECT_FALSE(engine.scenes().LoadScene(9));
    EXPECT_EQ(engine.scenes().LoadSceneDelayed(-1), nullptr);
    EXPECT_TRUE(captured.Contains("build index 9"));
    // Gives a wrongly queued load time to show itself. Neither refused request may change the
    // scene later on.
    Step(engine, 10);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    EXPECT_NE(engine.Find("HomeThing"), nullptr);
}

TEST(EngineSceneLoading, LoadAskedDuringAFrameHappensAtItsEnd) {
    Engine engine;
    engine.scenes().Register(0, "Home", [](Engine& e) { e.CreateObject("HomeThing"); });
    engine.scenes().Register(1, "Play", [](Engine& e) { e.CreateObject("PlayThing"); });
    engine.scenes().LoadScene(0);
    struct Loader : Behaviour {
        void OnUpdate() override {
            engine().scenes().LoadScene(1);
            seenHome = engine().Find("HomeThing") != nullptr;
        }
        bool seenHome = false;
    };
    engine.CreateObject("Loader").AddComponent<Loader>();
    engine.Frame(1.f / 60);
    // A single Frame call is enough: the load requested by the update has been carried out by the
    // time it returns.
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

// --- statics, time, random, clock --------------------------------------------------------------

struct Keeper : Behaviour {
    // A static name for a value that each engine holds separately: reading it gives the object of
    // the engine bound to the thread. Under FirstStays, Claim returns false when another object
    // already holds the slot.
    static EngineSlot<Keeper, SlotRule::FirstStays> i;
    void OnCreate() override {
        if (!i.Claim(this)) engine().Destroy(&object());
    }
    // A refused copy comes through here too as it is destroyed, and the first owner must still
    // hold the slot afterwards.
    void OnDestroy() override { i.Release(this); }
};
EngineSlot<Keeper, SlotRule::FirstStays> Keeper::i;

struct Latest : Behaviour {
    static EngineSlot<Latest> i;
    // Under the default rule a newer object takes the slot over, so the result of Claim needs no
    // look.
    void OnCreate() override { i.Claim(this); }
    void OnDestroy() override { i.Release(this); }
};
EngineSlot<Latest> Latest::i;

EngineValue<int> gRunValue;

// Contrasts the two rules: a second Keeper destroys itself, while a second Latest replaces the one
// before it. In both cases the slot empties when its owner is destroyed.
TEST(EngineInstances, FirstStaysKeepsTheFirstAndTheLatestWinsTakesOver) {
    Engine engine;
    auto& first = engine.CreateObject("First");
    first.AddComponent<Keeper>();
    // Outside a frame the refused copy is gone as soon as its creation hook has run.
    engine.CreateObject("Second").AddComponent<Keeper>();
    engine.Frame(1.f / 60);
    ASSERT_TRUE(Keeper::i);
    EXPECT_EQ(&Keeper::i->object(), &first);
    EXPECT_EQ(engine.Find("Second"), nullptr);  // the later copy destroyed itself

    auto* a = engine.CreateObject("A").AddComponent<Latest>();
    auto* b = engine.CreateObject("B").AddComponent<Latest>();
    EXPECT_EQ(Latest::i.get(), b);
    engine.Destroy(&b->object());
    EXPECT_EQ(Latest::i.get(), nullptr);  // emptied with its owner, not handed back to a
    (void)a;
    engine.Destroy(&first);
    EXPECT_FALSE(Keeper::i);
}

TEST(EngineInstances, EachEngineHasItsOwnAndANewEngineStartsEmpty) {
    {
        Engine engine;
        engine.CreateObject("Keeper").AddComponent<Keeper>();
        gRunValue = 42;
    }
    auto one = std::make_unique<Engine>();
    EXPECT_FALSE(Keeper::i);
    // The 42 belonged to the engine destroyed above, so a new engine reads the default value of
    // int.
    EXPECT_EQ(gRunValue.get(), 0);
    Keeper* inOne = one->CreateObject("Keeper").AddComponent<Keeper>();
    gRunValue = 1;

    auto two = std::make_unique<Engine>();  // binds itself: its slots are empty
    EXPECT_FALSE(Keeper::i);
    Keeper* inTwo = two->CreateObject("Keeper").AddComponent<Keeper>();
    ASSERT_NE(inTwo, nullptr);
    EXPECT_EQ(Keeper::i.get(), inTwo);
    EXPECT_EQ(gRunValue.get(), 0);
    gRunValue = 2;

    one->Frame(1.f / 60);  // a frame binds its engine
    EXPECT_EQ(Keeper::i.get(), inOne);
    EXPECT_EQ(gRunValue.get(), 1);
    // Asking an engine for its instances works whichever engine is bound: two is read here while
    // one is the bound engine.
    EXPECT_EQ(one->instances().Get<Keeper>(), inOne);
    EXPECT_EQ(two->instances().Get<Keeper>(), inTwo);

    two->Frame(1.f / 60);
    EXPECT_EQ(Keeper::i.get(), inTwo);
    two.reset();  // the thread falls back to the engine still alive
    EXPECT_EQ(Keeper::i.get(), inOne);
    EXPECT_EQ(gRunValue.get(), 1);
    one.reset();
    EXPECT_FALSE(Keeper::i);  // no engine is left on this thread
}

TEST(EngineTime, FixedStepsFollowScaledTime) {
    Engine engine;
    struct Counter : Behaviour {
        int steps = 0;
        void OnFixedUpdate() override { ++steps; }
    };
    auto* c = engine.CreateObject("C").AddComponent<Counter>();
    Step(engine, 60);  // 1 s at 50 steps per second
    // One second at 50 steps would be exactly 50, but sixty frames of 1/60 s may end just short of
    // or past a step, hence the margin of one.
    EXPECT_NEAR(c->steps, 50, 1);
    engine.time().timeScale = 0.1f;
    c->steps = 0;
    Step(engine, 60);
    // One real second at scale 0.1 is 0.1 scaled seconds, and 0.1 * 50 = 5 steps.
    EXPECT_NEAR(c->steps, 5, 1);
    EXPECT_NEAR(engine.time().deltaTime, 0.1f / 60, 1e-6);
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.f / 60, 1e-6);
}

TEST(EngineRandom, SeededAndIntegerRangesExcludeTheUpperBound) {
    Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(3, 6);
        EXPECT_EQ(v, b.Range(3, 6));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawLow |= v == 3;
        sawHigh |= v == 5;
        const float f = a.Range(-1.f, 1.f);
        // Keeps b in step with a. Without this draw the two generators would drift apart and the
        // integer comparison at the top of the loop would fail.
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    // Over 2000 draws both ends, 3 and 5, have to turn up, which shows that the range is covered
    // and not merely respected.
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range, and one whose upper bound lies below its lower bound, both give the lower
    // bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(EngineClock, TicksSinceYearOneAndSettable) {
    WallClock clock;
    // 2026 lies between 2020-01-01 and 2100-01-01 in ticks.
    EXPECT_GT(clock.NowTicks(), 637134336000000000ull);
    EXPECT_LT(clock.NowTicks(), 662380416000000000ull);
    clock.SetTicks(1000);
    EXPECT_EQ(clock.NowTicks(), 1000u);
    clock.AdvanceMilliseconds(2);
    EXPECT_EQ(clock.NowTicks(), 1000u + 2 * WallClock::kTicksPerMillisecond);
    clock.AdvanceMilliseconds(-10);
    // Going back further than the clock has ticks stops at zero instead of wrapping round to a
    // huge unsigned value.
    EXPECT_EQ(clock.NowTicks(), 0u);
}

TEST(EngineInput, PressedEdgesLastOneFrame) {
    Engine engine;
    engine.input().SetKey("P", true);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(engine.input().GetKeyDown("P"));
    EXPECT_TRUE(engine.input().GetKey("P"));
    engine.Frame(1.f / 60);
    // GetKeyDown reports the press for one frame, while GetKey goes on for as long as the key is
    // held.
    EXPECT_FALSE(engine.input().GetKeyDown("P"));
    EXPECT_TRUE(engine.input().GetKey("P"));
    // A tap between two frames still counts as a press.
    engine.input().SetKey("B", true);
    engine.input().SetKey("B", false);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(engine.input().GetKeyDown("B"));
    engine.input().SetJoystick({3, -0.5f});
    // Stick values are limited to the range up to 1, so the 3 comes out as 1.
    EXPECT_FLOAT_EQ(engine.input().joystickHorizontal(), 1.f);
}

class Probe : public Behaviour {
    PLATFORM_CLASS(Probe)
public:
    float speed = 6.5f;
    Ref<SceneObject> target;
    std::vector<int> ids{1, 2};
};

const ClassInfo& Probe::StaticClass() {
    // Gives each field a name and a reader that turns its value into JSON, with the Behaviour
    // class as the parent for anything not registered here.
    static const ClassInfo info = ClassBuilder<Probe>("Probe", &Behaviour::StaticClass())
                                      .Field("speed", &Probe::speed)
                                      .Field("target", &Probe::target)
                                      .Field("ids", &Probe::ids)
                                      .Build();
    return info;
}

TEST(EngineInspection, FieldsAndMethodsByName) {
    Engine engine;
    auto& o = engine.CreateObject("P");
    auto& t = engine.CreateObject("T", &o);
    auto* p = o.AddComponent<Probe>();
    p->target = &t;
    const ClassInfo& info = p->classInfo();
    ASSERT_NE(info.FindField("speed"), nullptr);
    EXPECT_FLOAT_EQ((*info.FindField("speed"))(*p).get<float>(), 6.5f);
    // A reference to an object is shown as the object's path. The target is a child of P, hence
    // "P/T".
    EXPECT_EQ((*info.FindField("target"))(*p), "P/T");
    EXPECT_EQ((*info.FindField("ids"))(*p), nlohmann::json::array({1, 2}));
    // Probe does not register this field itself, so the look-up has to go on into its base
    // classes.
    EXPECT_EQ((*info.FindField("enabled"))(*p), true);
    EXPECT_EQ(info.FindField("missing"), nullptr);
    EXPECT_TRUE(info.IsA("Behaviour"));
    engine.Destroy(&t);
    // Once its object is destroyed the reference reads as null, not as the old path.
    EXPECT_TRUE((*info.FindField("target"))(*p).is_null());
}

// --- an overlay that owns the screen ------------------------------------------------------------

// Behind a full-screen overlay the game stands still: no frame hook, start, scheduled call,
// sequence (scaled or real) or tween of the game runs and its clocks do not move, while the
// overlay's own behaviours run on the real frame time. The game resumes where it was.
TEST_F(SequenceFixture, AnOverlayOwningTheScreenHoldsTheGameUntilItGoes) {
    auto* game = waiter->object().AddComponent<Recorder>(&journal, "game");
    game->recordFrames = true;
    auto& overlay = engine.CreateObject("Overlay");
    auto* card = overlay.AddComponent<Recorder>(&journal, "card");
    card->recordFrames = true;
    float tweened = 0;
    // A linear tween from 0 to 1 over one second, so its value equals the game seconds that have
    // passed and doubles as a clock for the test.
    engine.tweens().Float([&] { return tweened; }, [&](float v) { tweened = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    waiter->Invoke("Grant", 0.5f);
    waiter->StartSequence(waiter->WaitThenNote(0.5f, "scaled"));
    waiter->StartSequence(waiter->WaitRealThenNote(0.5f, "real"));
    Step(engine, 15);  // 0.25 s of the game
    const float tweenedBefore = tweened;
    EXPECT_GT(tweenedBefore, 0.2f);

    engine.AddScreenOwner(overlay);
    EXPECT_TRUE(engine.paused());
    const double time = engine.time().time, unscaled = engine.time().unscaledTime;
    journal.clear();
    // Made while the game is held, so its start must wait until the overlay has gone.
    auto& late = engine.CreateObject("Late");
    late.AddComponent<Recorder>(&journal, "late");
    Step(engine, 120);  // two real seconds
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "card:update"), 120);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game:update"), 0);
    EXPECT_EQ(IndexOf(journal, "late:start"), -1) << "the game's new behaviours wait for their start";
    // Each of these had about 0.25 s left to run, so two seconds of real time would have set them
    // all off if their clocks had moved.
    for (const char* due : {"grant", "scaled", "real"}) EXPECT_EQ(IndexOf(journal, due), -1) << due;
    EXPECT_EQ(engine.time().time, time);
    EXPECT_EQ(engine.time().unscaledTime, unscaled);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.f);
    EXPECT_FLOAT_EQ(engine.time().realDeltaTime, 1.f / 60) << "the overlay counts on the real frame time";
    EXPECT_FLOAT_EQ(tweened, tweenedBefore);

    // Destroying the overlay gives the screen back by itself, with no RemoveScreenOwner call.
    engine.Destroy(&overlay);
    EXPECT_FALSE(engine.paused());
    journal.clear();
    Step(engine, 1);
    EXPECT_NE(IndexOf(journal, "late:start"), -1);
    EXPECT_NE(IndexOf(journal, "game:update"), -1);
    EXPECT_EQ(IndexOf(journal, "grant"), -1) << "a quarter of a second is still to run";
    platform::testing::StepSeconds(engine, 0.25);
    for (const char* due : {"grant", "scaled", "real"}) EXPECT_NE(IndexOf(journal, due), -1) << due;
    // The game ran 0.25 s before the overlay, then one frame and another 0.25 s after it: about
    // 0.517 in all, inside the margin of 0.02.
    EXPECT_NEAR(tweened, 0.5f, 0.02f);
}

// An overlay that arrives during a frame holds the rest of that frame; one that is removed
// lets the game go on from the next frame.
TEST_F(SequenceFixture, AnOverlayArrivingMidFrameHoldsTheRestOfThatFrame) {
    auto& overlay = engine.CreateObject("Overlay");
    // With no delay the call is due in the very next frame, the one in which the opener puts up
    // the overlay.
    waiter->Invoke("Grant", 0.f);
    struct Opener : Behaviour {
        Engine* e = nullptr;
        SceneObject* overlay = nullptr;
        void OnUpdate() override {
            if (overlay) e->AddScreenOwner(*overlay);
            // Makes this happen once. Otherwise the second frame would put the overlay up again
            // and hold the call once more.
            overlay = nullptr;
        }
    };
    auto* opener = engine.CreateObject("Opener").AddComponent<Opener>();
    opener->e = &engine;
    opener->overlay = &overlay;
    Step(engine, 1);
    // Updates run before scheduled calls within a frame, so the overlay is already up when the
    // call's turn comes.
    EXPECT_TRUE(journal.empty()) << "the call due in that frame waits";
    engine.RemoveScreenOwner(overlay);
    Step(engine, 1);
    EXPECT_EQ(journal, (Journal{"grant"}));
}

// Beneath an overlay the pointer reaches only the overlay's UI; a drag the game held when it
// came is let go, and a press off the overlay starts no drag.
TEST(EnginePause, InputReachesOnlyTheOverlay) {
    Engine engine;
    int gameClicks = 0, overlayClicks = 0;
    auto button = [&](const char* name, Vec2 at, Vec2 size, int* clicks) -> Button& {
        auto& canvas = engine.CreateObject(name);
        // The counter passed in tells the two canvases apart: the game's sorts at 0 and the
        // overlay's at 10, which puts the overlay in front.
        canvas.AddComponent<Canvas>()->sortOrder = clicks == &gameClicks ? 0 : 10;
        auto& o = engine.CreateObject("Button", &canvas);
        auto* r = o.AddComponent<UiRect>();
        // Both anchors sit in the canvas's lower left corner, so the position given is measured up
        // from the bottom edge.
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = size;
        r->setAnchoredPosition(at);
        o.AddComponent<Image>();
        auto* b = o.AddComponent<Button>();
        // The pointer is captured by value because the parameter is gone once the lambda returns,
        // while the counter it points to lives as long as the test.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return *b;
    };
    Button& game = button("Game", {540, 300}, {400, 200}, &gameClicks);
    Button& close = button("Overlay", {540, 960}, {200, 100}, &overlayClicks);
    auto& pointer = engine.pointer();
    // The street point is at canvas y 1920 - 1200 = 720, clear of the game's button around 300 and
    // the overlay's around 960.
    const Vec2 street{540, 1200}, onGame{540, 1620};  // y down: canvas y 300 is pixel 1620
    pointer.PointerDown(street);
    pointer.PointerMove(street + Vec2(120, 0));
    Step(engine, 1);
    ASSERT_GT(engine.input().joystick().x, 0.5f) << "a drag in the street steers";

    // The owner is the whole canvas, the button's parent, so everything beneath it stays within
    // reach.
    engine.AddScreenOwner(*close.object().parent());
    Step(engine, 1);
    EXPECT_EQ(engine.input().joystick(), Vec2(0, 0)) << "the held drag is let go";
    pointer.PointerDown(street);
    pointer.PointerMove(street + Vec2(0, 120));
    Step(engine, 1);
    EXPECT_EQ(engine.input().joystick(), Vec2(0, 0)) << "a new drag off the overlay does not steer";
    // Ends the refused drag, so that the press on the game's button begins as a fresh one.
    pointer.PointerUp(street);
    pointer.PointerDown(onGame);
    pointer.PointerUp(onGame);
    pointer.Tap(game);
    pointer.Tap(close);
    Step(engine, 1);
    // Covers both ways in: a press and release at the button's place on screen, and a Tap aimed
    // straight at the button.
    EXPECT_EQ(gameClicks, 0) << "the game's button is out of reach";
    EXPECT_EQ(overlayClicks, 1);

    engine.RemoveScreenOwner(*close.object().parent());
    pointer.Tap(game);
    pointer.PointerDown(onGame);
    pointer.PointerUp(onGame);
    Step(engine, 1);
    // One click comes from the Tap and one from the press and release, so both ways work again
    // once the overlay is gone.
    EXPECT_EQ(gameClicks, 2);
}

}  // namespace
