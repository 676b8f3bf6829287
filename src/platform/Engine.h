#pragma once
// The engine instance: owns the scene graph, time, input, the frame loop and the services.
//
// One frame, always in this order:
//   input edges; pending starts; physics steps (fixed-step hooks, then the simulation with its
//   trigger events); pending starts; per-frame hooks; due scheduled calls; due timed
//   sequences; tweens; after-frame hooks; end-of-frame destruction; scene switches.
// Rendering is the front-end's business and happens after Frame() returns.
//
// While an overlay owns the screen (see AddScreenOwner) the game beneath it is paused: a
// frame runs only the overlay's own start, per-frame and after-frame hooks, and the rest waits.
//
// Several engines may live in one process (two games side by side in a test, one per worker
// thread in a balance run); each keeps its own one-of-a-kind objects and run-long values in
// instances() (see EngineSlot.h). Each slot keeps one instance by one rule, fixed where the
// slot is declared: FirstStays (a later copy is refused and destroys itself; for objects that
// survive scene loads) or LatestWins (each new instance takes the slot as it is created; for
// objects that live as long as their scene); either way the slot empties when its instance
// is destroyed. The static fields the game reaches them by resolve through
// the engine bound to the calling thread, as an immediate-mode UI library resolves its
// current context:
//  - an engine binds itself to its thread when it is constructed, at the start of each
//    Frame(), whenever it runs game hooks (creating, enabling or destroying behaviours) and
//    when it loads a scene, so game code always sees the engine that called it;
//  - on destruction it unbinds, and the thread falls back to the latest engine made on it
//    that still lives (none when it was the last);
//  - an engine is made, run and destroyed on one thread;
//  - code outside every engine (a test, a driver) that keeps several engines on one thread
//    reaches the one that ran last, so it calls into a game right after that game's frame or
//    reads engine.instances() directly.
// Nothing else reaches an engine by the binding: everything else is handed its engine, or
// reaches it through the object it belongs to.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ActiveList.h"
#include "platform/ActivityLog.h"
#include "platform/EngineInstances.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/InputTap.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Scheduler.h"
#include "platform/SequenceRunner.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/WallClock.h"

namespace platform {

class TweenSystem;
class PhysicsWorld;
class PointerRouter;

class Engine {
public:
    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame whose real length is unscaledDelta seconds.
    void Frame(float unscaledDelta);
    bool inFrame() const { return inFrame_; }
    // Recording or replaying a run's input (null for none); not owned.
    void setInputTap(InputTap* tap) { inputTap_ = tap; }
    InputTap* inputTap() const { return inputTap_; }
    // What the last frame cost in real time, split into physics steps and the rest of the
    // game logic (for the development inspector; drawing is the front-end's to measure).
    struct FrameCost {
        double logicSeconds = 0;
        double physicsSeconds = 0;
    };
    const FrameCost& lastFrameCost() const { return frameCost_; }
    // --- an overlay that owns the screen ---
    // A full-screen overlay (an advert, say) takes the screen from the game, and the game
    // stops beneath it until it goes, as it would under another app on a phone:
    //  - the game's clocks, scaled and unscaled, stand still (the frame's real length is
    //    still in time().realDeltaTime, for the overlay's own countdowns);
    //  - no physics step, scheduled call, timed sequence, tween or scene switch advances;
    //  - only behaviours on the overlay's objects start and get per-frame and after-frame
    //    hooks;
    //  - the pointer and typing reach only the overlay's UI, and a press or drag the game
    //    held when the overlay arrived ends without a click, as when the window loses focus.
    // It takes effect from the next step of the frame in which the overlay arrives, and the
    // game resumes where it was from the first frame after the last overlay has gone. An
    // overlay owns the screen until it is removed or its object is destroyed.
    void AddScreenOwner(SceneObject& overlay);
    void RemoveScreenOwner(const SceneObject& overlay);
    // Whether the game is paused beneath an overlay right now.
    bool paused() const;
    // Whether object is (or is under) an overlay that owns the screen.
    bool OwnsScreen(const SceneObject& object) const;

    // Asks the front-end to close the program after this frame (a menu's quit button).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- subsystems ---
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Input& input() { return input_; }
    // Pointer presses and typing from any front-end, delivered at the input step.
    PointerRouter& pointer() { return *pointer_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    Services& services() { return services_; }
    ActivityLog& activity() { return activity_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    SequenceRunner& sequences() { return sequences_; }
    TweenSystem& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    // This engine's one-of-a-kind objects and run-long values, reached through the game's
    // static fields (see EngineSlot.h).
    Instances& instances() { return instances_; }
    // The live, active components of each class that keeps such a list (renderers, lights,
    // cameras, canvases, ...), for code that visits them every frame.
    template <class T>
    const std::vector<T*>& Active() const {
        return activeComponents_.Of<T>().items();
    }
    ActiveComponents& activeComponents() { return activeComponents_; }
    // The window's size in window units, which pointer positions, world-to-screen answers and
    // the UI layout share. Headless runs keep the 1080 x 1920 reference size.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size);

    // --- objects ---
    // Creates an object, active, at the origin, under parent (or at the scene root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Destroyed at the end of this frame (at once when no frame runs).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    // While a construction scope is open, creation hooks wait until the outermost scope
    // closes; then every behaviour built in it is created before any of them starts.
    void BeginConstruction();
    void EndConstruction();

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // --- finding ---
    // First object with this name that is active in the hierarchy.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visit([&](SceneObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visit([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    // Every object, depth first in hierarchy order.
    template <class F>
    void visit(F&& f) const {
        for (const auto& root : roots_) visitTree(*root, f);
    }

    // Path of names from the root joined by "/", with Name[k] where siblings share a name.
    std::string PathOf(const SceneObject& object) const;
    SceneObject* FindByPath(std::string_view path) const;

    // Count of live behaviours; for benchmarks and tests.
    std::size_t behaviourCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class SceneManager;
    friend class Instances;

    // Makes this the engine that static fields resolve through on the calling thread.
    void bindToThread();

    template <class F>
    static void visitTree(SceneObject& o, F& f) {
        f(o);
        for (std::size_t i = 0; i < o.children().size(); ++i) visitTree(*o.children()[i], f);
    }

    // Component lifecycle.
    void onAttached(SceneObject& object, Component& component);
    void activate(Component& component);
    void deactivate(Component& component, bool objectDeactivated);
    void onObjectActiveChanged(SceneObject& object, bool active);
    void queueStart(Behaviour& behaviour);
    void runPendingStarts();
    // The disable half of destruction: OnDisable for a behaviour, leaving the world for others.
    void switchOff(Component& component, bool objectWasActive);
    // The end of a behaviour: OnDestroy if it was created, its sequences, calls and frame slot.
    void retire(Behaviour& behaviour);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void processDestroyQueue();
    void unloadScene();
    void compactBehaviours();

    // Behaviours that may use a per-frame hook, in creation order. One that turns out not to
    // override it leaves the list after its first call: a frame then walks the few that do
    // instead of reading every behaviour of the scene three times.
    struct HookUsers {
        std::vector<Behaviour*> list;
        std::size_t dead = 0;
        void drop(Behaviour* b);
        void compact();
    };
    template <void (Behaviour::*Hook)(), std::uint8_t HookBit>
    void callHook(HookUsers& users);
    // Forgets overlays whose objects are gone; true while one is left.
    bool pruneScreenOwners();

    // Marks engine code that runs game hooks, so that destruction they ask for is deferred.
    struct HookScope {
        explicit HookScope(Engine& engine);
        ~HookScope();
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
        Engine& engine_;
    };

    // Before the objects, so that they are still there while the objects are destroyed.
    Instances instances_;
    ActiveComponents activeComponents_;
    Vec2 screenSize_{1080, 1920};
    TimeState time_;
    Input input_;
    Random random_;
    WallClock clock_;
    Services services_;
    ActivityLog activity_;
    Scheduler scheduler_;
    SequenceRunner sequences_;
    SceneManager scenes_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PointerRouter> pointer_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // created behaviours, in creation order
    HookUsers updateUsers_, lateUpdateUsers_, fixedUpdateUsers_;
    std::size_t deadBehaviours_ = 0;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int constructionDepth_ = 0;
    int hookDepth_ = 0;
    std::vector<Ref<Component>> constructed_;
    bool inFrame_ = false;
    // The objects that own the screen, and whether this frame's game steps are held.
    std::vector<Ref<SceneObject>> screenOwners_;
    bool frameHeld_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    InputTap* inputTap_ = nullptr;
    FrameCost frameCost_;
};

// The active list of a component's own class in the engine of its object.
template <class T>
ActiveList<T>& ActiveListOf(const T& component) {
    return component.object().engine().activeComponents().template Of<T>();
}

}  // namespace platform
