/*
 * Runs the whole life of scene objects and the frame that drives them. Components enter through
 * onAttached, and activate creates, enables and queues behaviours for their start; Frame then
 * walks the per-frame lists that activate filled, and destruction leaves those lists by way of
 * retire. Three states decide whether work happens at once or waits: an open construction scope,
 * running hooks and a running frame. Lists that hooks may change are walked by index, and
 * departing entries become null until a compaction between passes. A screen-owning overlay sets
 * frameHeld_, which each game step checks.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/PointerRouter.h"

namespace platform {

namespace {
// The engines made on this thread that still live, oldest first, and the one bound to it.
struct ThreadEngines {
    std::vector<Engine*> live;
    Engine* bound = nullptr;
};
thread_local ThreadEngines threadEngines;

Engine*& CurrentEngine() { return threadEngines.bound; }
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

// The tween, physics and pointer systems come last, when the members held by value are built and
// the thread is bound, because two of them are handed this engine while it is still being
// constructed.
Engine::Engine(std::uint64_t seed) : random_(seed), scheduler_(time_), sequences_(time_), scenes_(*this) {
    threadEngines.live.push_back(this);
    bindToThread();
    tweens_ = std::make_unique<TweenSystem>();
    physics_ = std::make_unique<PhysicsWorld>(*this);
    pointer_ = std::make_unique<PointerRouter>(*this);
}

Engine::~Engine() {
    // Destruction hooks still reach this engine's instances.
    bindToThread();
    // Stops HookScope from draining the destroy queue; the loop over the roots below does the
    // destroying. The subsystems are released only after that loop, since destruction hooks and
    // retire still use them.
    shuttingDown_ = true;
    sequences_.Clear();
    scheduler_.Clear();
    tweens_->Clear();
    // Destroy every object with its hooks, persistent ones too.
    while (!roots_.empty()) destroyNow(*roots_.back());
    pointer_.reset();
    physics_.reset();
    tweens_.reset();
    services_.Clear();
    instances_.Clear();
    auto& live = threadEngines.live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (CurrentEngine() == this) CurrentEngine() = live.empty() ? nullptr : live.back();
}

void Engine::bindToThread() { CurrentEngine() = this; }

// Null when no engine is bound to the calling thread.
Instances* Instances::Bound() {
    Engine* engine = CurrentEngine();
    return engine ? &engine->instances_ : nullptr;
}

// The counter is atomic and shared by the whole process, so slots registered from different
// threads never get the same number.
std::size_t Instances::NextSlotId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Each side is kept at 1 or more, so a minimised window of 0 x 0 is stored as 1 x 1.
void Engine::setScreenSize(Vec2 size) { screenSize_ = Vec2(std::max(size.x, 1.f), std::max(size.y, 1.f)); }

// --- the frame ----------------------------------------------------------------------------------

// The hook is a template argument so that each pass makes a plain virtual call, and the
// checks read the flags in place: a frame walks several hundred users three times.
template <void (Behaviour::*Hook)(), std::uint8_t HookBit>
void Engine::callHook(HookUsers& users) {
    // Behaviours created by a hook wait for the next pass, as they always have.
    const std::size_t count = users.list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = users.list[i];
        if (!b) continue;
        // The behaviour has been found not to use this hook, so its slot is emptied for good. The
        // entry is nulled, not erased, because the loop relies on stable indices.
        if (b->unusedHooks_ & HookBit) {
            users.list[i] = nullptr;
            ++users.dead;
            continue;
        }
        // What isActiveAndEnabled() and the destroy checks ask, without the calls.
        const Component& c = *b;
        const SceneObject* o = c.object_;
        if (b->started_ && c.enabled_ && !c.destroyPending_ && o && o->activeInHierarchy_ && !o->destroyPending_ &&
            (!frameHeld_ || OwnsScreen(*o)))
            (b->*Hook)();
    }
}

// Nulls the entry instead of erasing it, since a hook pass may be walking this list when a
// behaviour is destroyed.
void Engine::HookUsers::drop(Behaviour* b) {
    auto it = std::find(list.begin(), list.end(), b);
    if (it == list.end()) return;
    *it = nullptr;
    ++dead;
}

void Engine::HookUsers::compact() {
    // Waits until there are 64 dead entries or they make up a quarter of the list. With 100
    // entries, 10 dead ones stay (40 < 100), while 25 trigger the sweep. This moves entries, so it
    // must not run during a hook pass.
    if (dead < 64 && dead * 4 < list.size()) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    dead = 0;
}

void Engine::Frame(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frameStart = Clock::now();
    Clock::duration physics{};
    bindToThread();
    inFrame_ = true;
    // The tap may replace the frame's length, so it is asked before the clamp and its answer is
    // held to the same limits.
    if (inputTap_) unscaledDelta = inputTap_->FrameSeconds(*this, unscaledDelta);
    const float real = std::clamp(unscaledDelta, 0.f, time_.maximumDeltaTime);
    // Paused beneath an overlay, the game's clocks stand still; only the real one runs on.
    frameHeld_ = pruneScreenOwners();
    time_.realDeltaTime = real;
    time_.unscaledDeltaTime = frameHeld_ ? 0.f : real;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // The tap gets its turn both before the input edges are reset and after the pointer events
    // have been delivered. Starts follow, so a behaviour created by a click starts before this
    // frame's physics and updates.
    if (inputTap_) inputTap_->BeforeInput(*this);
    input_.BeginFrame();
    pointer_->Deliver();
    if (inputTap_) inputTap_->AfterInput(*this);
    runPendingStarts();

    int steps = 0;
    // Runs as many fixed steps as the game clock has covered. With a step of 0.02 and the clock
    // 0.05 ahead, two steps run and 0.01 carries over to the next frame. The tiny tolerance keeps
    // rounding from putting off a step that is due.
    while (!frameHeld_ && time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        if (steps == kMaxPhysicsStepsPerFrame) {  // far behind: drop the backlog rather than spiral
            time_.fixedTime = time_.time;
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        callHook<&Behaviour::OnFixedUpdate, Behaviour::kFixedUpdateHook>(fixedUpdateUsers_);
        if (frameHeld_) break;  // an overlay arrived during the hooks
        // Only the simulation is timed as physics; the fixed-step hooks count as game logic.
        const Clock::time_point stepStart = Clock::now();
        physics_->Step(time_.fixedDeltaTime);
        physics += Clock::now() - stepStart;
        ++steps;
    }

    // Behaviours created by fixed-step hooks or trigger events start here, before their first
    // OnUpdate.
    runPendingStarts();
    callHook<&Behaviour::OnUpdate, Behaviour::kUpdateHook>(updateUsers_);
    // The flag is read again before each step because any hook or call just run may have brought
    // in an overlay.
    if (!frameHeld_) scheduler_.RunDue();
    if (!frameHeld_) sequences_.RunDue();
    if (!frameHeld_) tweens_->Update(time_);
    callHook<&Behaviour::OnLateUpdate, Behaviour::kLateUpdateHook>(lateUpdateUsers_);
    // Destruction comes first so that the entries it nulls can be swept by the compaction, which
    // is allowed here because all three hook passes are over.
    processDestroyQueue();
    compactBehaviours();
    if (inputTap_) inputTap_->AfterFrame(*this);
    // Scenes switch after this frame's destruction is done. inFrame_ is still set, so what a new
    // scene asks to destroy is queued for the pass below.
    if (!frameHeld_) {
        scenes_.AdvanceDelayedLoads();
        scenes_.PerformPendingLoads();
    }
    processDestroyQueue();  // copies a new scene removed on creation
    // From here Destroy acts at once again, and paused() goes by the overlays that remain.
    inFrame_ = false;
    frameHeld_ = false;
    frameCost_.physicsSeconds = std::chrono::duration<double>(physics).count();
    frameCost_.logicSeconds =
        std::chrono::duration<double>(Clock::now() - frameStart).count() - frameCost_.physicsSeconds;
}

// --- an overlay that owns the screen -------------------------------------------------------------

void Engine::AddScreenOwner(SceneObject& overlay) {
    // An object already under an owning overlay needs no entry of its own.
    if (OwnsScreen(overlay)) return;
    const bool wasPaused = paused();
    screenOwners_.emplace_back(&overlay);
    if (inFrame_) frameHeld_ = true;  // the rest of this frame is held already
    // What the game held (a press on its UI, the joystick) ends as if the window had lost
    // focus: the game must not find a finger still down when it resumes.
    if (!wasPaused) pointer_->Cancel();
}

// Leaves frameHeld_ alone, so a frame that is already held stays held to its end and the game
// resumes with the next one.
void Engine::RemoveScreenOwner(const SceneObject& overlay) {
    std::erase_if(screenOwners_, [&](const Ref<SceneObject>& r) { return !r || r.get() == &overlay; });
}

// An overlay awaiting destruction counts as gone, so the game does not lose a frame to it.
bool Engine::pruneScreenOwners() {
    std::erase_if(screenOwners_, [](const Ref<SceneObject>& r) { return !r || r->destroyPending(); });
    return !screenOwners_.empty();
}

bool Engine::paused() const {
    if (frameHeld_) return true;
    for (const auto& r : screenOwners_)
        if (r && !r->destroyPending()) return true;
    return false;
}

// Walks from the object up through its parents, so everything beneath an overlay belongs to it.
bool Engine::OwnsScreen(const SceneObject& object) const {
    if (screenOwners_.empty()) return false;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& r : screenOwners_)
            if (r.get() == o) return true;
    return false;
}

void Engine::runPendingStarts() {
    // Starting may create and queue further behaviours; they start in this same pass. While
    // the game is held, its own behaviours keep waiting for their start.
    std::vector<Ref<Behaviour>> waiting;
    // The size is read on each round and the entry fetched by index, because OnStart can append to
    // this vector and move its storage.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b) continue;
        if (frameHeld_ && !OwnsScreen(b->object())) {
            waiting.emplace_back(b);
            continue;
        }
        // Cleared before the checks, so a behaviour skipped for being inactive can be queued again
        // when it is next enabled. Those left waiting keep the flag and so cannot be queued twice.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled() || b->destroyPending() || b->object().destroyPending()) continue;
        b->started_ = true;
        b->OnStart();
    }
    pendingStarts_.swap(waiting);
}

void Engine::queueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
}

// --- objects ------------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    // The parent is set before the active state is worked out. The reference stays valid because
    // moving the owning pointer does not move the object.
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.parent_ = parent;
    if (parent)
        SceneObject::PutLast(parent->children_, std::move(object));
    else
        SceneObject::PutLast(roots_, std::move(object));
    ref.refreshActiveInHierarchy();
    return ref;
}

SceneObject& Engine::Instantiate(const Prefab& prefab, SceneObject* parent) {
    BeginConstruction();
    SceneObject& object = prefab.build(*this, parent);
    EndConstruction();
    return object;
}

// The placement happens inside the construction scope, so OnCreate and OnEnable already see the
// final position and rotation.
SceneObject& Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
    BeginConstruction();
    SceneObject& object = prefab.build(*this, parent);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    EndConstruction();
    return object;
}

void Engine::BeginConstruction() { ++constructionDepth_; }

// Binds the thread before any hook runs. Scopes nest, and only the outermost one may drain the
// destroy queue.
Engine::HookScope::HookScope(Engine& engine) : engine_(engine) {
    engine_.bindToThread();
    ++engine_.hookDepth_;
}

Engine::HookScope::~HookScope() {
    // Outside a frame, destruction asked for by the hooks happens once they have all run.
    if (--engine_.hookDepth_ == 0 && !engine_.inFrame_ && engine_.constructionDepth_ == 0 && !engine_.shuttingDown_)
        engine_.processDestroyQueue();
}

void Engine::EndConstruction() {
    // A call without a matching BeginConstruction is ignored.
    if (constructionDepth_ == 0) return;
    if (--constructionDepth_ > 0) return;
    HookScope scope(*this);
    std::vector<Ref<Component>> built;
    // The list is taken away first, because hooks may build more objects and fill constructed_
    // anew during the loop.
    built.swap(constructed_);
    std::unordered_set<const Component*> seen;
    for (auto& ref : built) {
        Component* c = ref.get();
        // A component can be recorded twice, once when attached and once when its object became
        // active; only the first entry counts.
        if (!c || !seen.insert(c).second) continue;
        // Components on inactive objects are left out here; onObjectActiveChanged activates them
        // when the object is switched on.
        if (c->object().activeInHierarchy()) activate(*c);
    }
}

// The component's own attach hook runs at once even during construction; only its activation
// waits.
void Engine::onAttached(SceneObject& object, Component& component) {
    component.onAttached();
    if (constructionDepth_ > 0) {
        constructed_.emplace_back(&component);
        return;
    }
    if (object.activeInHierarchy()) activate(component);
}

void Engine::activate(Component& component) {
    if (component.destroyPending() || component.object().destroyPending()) return;
    // A hook run from here may destroy its own object; that waits until the hooks are done.
    HookScope scope(*this);
    auto* b = component.asBehaviour();
    if (!b) {
        if (component.enabled()) component.onActiveChanged(true);
        return;
    }
    // Happens once in a behaviour's life, even if it is disabled. It joins all three hook lists
    // here, and callHook later removes it from those it does not use.
    if (!b->created_) {
        b->created_ = true;
        behaviours_.push_back(b);
        for (HookUsers* users : {&updateUsers_, &lateUpdateUsers_, &fixedUpdateUsers_}) users->list.push_back(b);
        b->OnCreate();
        // OnCreate may have destroyed the behaviour or switched off its object, in which case it
        // must not be enabled.
        if (b->destroyPending() || !b->object().activeInHierarchy()) return;
    }
    // enabledHookState_ pairs the hooks: OnDisable runs only after an OnEnable. It is set before
    // the call, so a hook that leads back here does not enable the behaviour twice.
    if (b->enabled() && !b->enabledHookState_) {
        b->enabledHookState_ = true;
        b->OnEnable();
        queueStart(*b);
    }
}

void Engine::deactivate(Component& component, bool objectDeactivated) {
    HookScope scope(*this);
    auto* b = component.asBehaviour();
    if (!b) {
        component.onActiveChanged(false);
        return;
    }
    // Sequences end when the object goes inactive, but go on when only the component is disabled.
    if (objectDeactivated) sequences_.StopAll(*b);
    if (b->enabledHookState_) {
        b->enabledHookState_ = false;
        b->OnDisable();
    }
}

void Engine::onObjectActiveChanged(SceneObject& object, bool active) {
    if (active) {
        // Components are only recorded while a construction scope is open; EndConstruction
        // activates them. Deactivation is not put off this way.
        if (constructionDepth_ > 0) {
            for (auto& c : object.components_) constructed_.emplace_back(c.get());
            return;
        }
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (!object.activeInHierarchy()) break;  // a hook deactivated it again
            activate(c);
        }
    } else {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            // A disabled behaviour gets no OnDisable, but its sequences still stop with the
            // object.
            if (c.enabled())
                deactivate(c, true);
            else if (auto* b = c.asBehaviour())
                sequences_.StopAll(*b);
        }
    }
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // With no frame, construction or hook running, the object is gone when this returns. Otherwise
    // it is marked and queued, and the mark makes repeated requests harmless.
    if (!inFrame_ && constructionDepth_ == 0 && hookDepth_ == 0) {
        destroyNow(*object);
        return;
    }
    object->destroyPending_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    if (!inFrame_ && constructionDepth_ == 0 && hookDepth_ == 0) {
        destroyComponentNow(*component);
        return;
    }
    component->destroyPending_ = true;
    // The component stays in its object's list until the queue is processed, so cached lookups are
    // dropped now.
    if (component->isAttached()) component->object().forgetLookups();
    destroyComponents_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) {
        log::Line(
            fmt::format("DontDestroyOnLoad: '{}' is not a root object; it is kept with its root only", object.name()));
        return;
    }
    // Only roots carry the mark, since unloadScene looks at roots alone and children share their
    // root's fate.
    object.persistent_ = true;
}

// Behaviours go by whether OnEnable was heard, other components by whether they were enabled on an
// active object, so nothing is switched off twice.
void Engine::switchOff(Component& component, bool objectWasActive) {
    if (auto* b = component.asBehaviour()) {
        if (b->enabledHookState_) {
            b->enabledHookState_ = false;
            b->OnDisable();
        }
    } else if (component.enabled() && objectWasActive) {
        component.onActiveChanged(false);
    }
}

// A behaviour that was never created hears no OnDestroy. Sequences and calls are cancelled after
// the hook, which also catches those it starts itself.
void Engine::retire(Behaviour& behaviour) {
    if (behaviour.created_) behaviour.OnDestroy();
    sequences_.StopAll(behaviour);
    scheduler_.Cancel(behaviour);
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &behaviour);
    if (it != behaviours_.end()) {
        *it = nullptr;
        ++deadBehaviours_;
    }
    for (HookUsers* users : {&updateUsers_, &lateUpdateUsers_, &fixedUpdateUsers_}) users->drop(&behaviour);
}

void Engine::destroyComponentNow(Component& component) {
    SceneObject& object = component.object();
    switchOff(component, object.activeInHierarchy());
    if (auto* b = component.asBehaviour()) retire(*b);
    component.onDetached();
    component.markDead();
    auto& list = object.components_;
    // Searched only now, because the hooks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Ownership is taken out before the erase, so the component is freed only after the list
        // and the lookups no longer mention it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        object.forgetLookups();
    }
}

void Engine::destroyNow(SceneObject& object) {
    // Children first, last to first, then the object's own components.
    object.destroyPending_ = true;
    while (!object.children().empty()) destroyNow(*object.children().back());
    // Every component is switched off before any behaviour hears OnDestroy; hooks may add or
    // remove components, so the index is checked each time.
    for (std::size_t i = object.components_.size(); i-- > 0;)
        if (i < object.components_.size()) switchOff(*object.components_[i], object.activeInHierarchy_);
    // Cleared after the switch-off, which reads it, and before OnDestroy, whose hooks then see an
    // inactive object.
    object.activeInHierarchy_ = false;
    for (std::size_t i = object.components_.size(); i-- > 0;)
        if (i < object.components_.size())
            if (auto* b = object.components_[i]->asBehaviour()) retire(*b);
    for (auto& c : object.components_) {
        c->onDetached();
        c->markDead();
    }
    object.markDead();
    std::unique_ptr<SceneObject> owned;
    if (object.parent_) {
        owned = object.parent_->detachChild(&object);
    } else {
        owned = SceneObject::Take(roots_, &object);
    }
    // owned goes out of scope here and frees the object and its components.
}

void Engine::processDestroyQueue() {
    // Destroy hooks may ask for more destruction; keep going until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Each batch is swapped out so that hooks can queue more during the walk. Destroying one
        // entry may take others with it; their references then come back null and are skipped.
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (auto& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::compactBehaviours() {
    for (HookUsers* users : {&updateUsers_, &lateUpdateUsers_, &fixedUpdateUsers_}) users->compact();
    // Uses the same thresholds as the hook lists, which keep their own counts and so are compacted
    // before this early return.
    if (deadBehaviours_ < 64 && deadBehaviours_ * 4 < behaviours_.size()) return;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    deadBehaviours_ = 0;
}

std::size_t Engine::behaviourCount() const { return behaviours_.size() - deadBehaviours_; }

void Engine::unloadScene() {
    // Goes backwards and checks the index again, since the hooks of one root may destroy others.
    // Persistent roots stay, and so do their pending starts.
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (i >= roots_.size()) continue;
        if (!roots_[i]->persistent_) destroyNow(*roots_[i]);
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const Ref<Behaviour>& r) { return !r; }),
                         pendingStarts_.end());
}

// --- finding ------------------------------------------------------------------------------------

SceneObject* Engine::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    visit([&](SceneObject& o) {
        // visit has no early exit, so the check on found is what keeps the first match in
        // hierarchy order.
        if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
    });
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visit([&](SceneObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    visit([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

namespace {
// Numbers an object among siblings of the same name. With siblings Door, Wall, Door, the last
// gives "Door[1]" and the middle one plain "Wall".
template <class List>
std::string PathPart(const SceneObject& object, const List& siblings) {
    int sameName = 0;
    int index = 0;
    for (const auto& s : siblings) {
        if (s->name() != object.name()) continue;
        if (s.get() == &object) index = sameName;
        ++sameName;
    }
    if (sameName <= 1) return object.name();
    return fmt::format("{}[{}]", object.name(), index);
}
}  // namespace

std::string Engine::PathOf(const SceneObject& object) const {
    std::vector<std::string> parts;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o->parent())
            parts.push_back(PathPart(*o, o->parent()->children()));
        else
            parts.push_back(PathPart(*o, roots_));
    }
    std::string path;
    // The parts were gathered from the object up to its root, so they are joined in reverse.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

// Resolves what PathOf produces, inactive objects included. For "Room/Door[1]" it finds Room among
// the roots, then the second Door among its children. A name without an index means the first
// match, and an empty path gives null.
SceneObject* Engine::FindByPath(std::string_view path) const {
    const std::vector<std::unique_ptr<SceneObject>>* level = &roots_;
    SceneObject* current = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        int wanted = 0;
        if (!part.empty() && part.back() == ']') {
            const std::size_t open = part.rfind('[');
            if (open == std::string_view::npos) return nullptr;
            const std::string digits(part.substr(open + 1, part.size() - open - 2));
            // Only one to six digits are accepted, so the conversion below can neither fail nor
            // overflow.
            if (digits.empty() || digits.size() > 6 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return nullptr;
            wanted = std::stoi(digits);
            part = part.substr(0, open);
        }
        SceneObject* next = nullptr;
        int seen = 0;
        for (const auto& o : *level) {
            if (o->name() != part) continue;
            if (seen++ == wanted) {
                next = o.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        level = &next->children();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current;
}

}  // namespace platform
