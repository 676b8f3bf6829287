#pragma once
// A component with game logic: the engine calls its hooks.
//
// Order guarantees the game relies on:
//  - OnCreate runs when the behaviour's object first becomes active in the scene. For a newly
//    loaded scene or a newly instantiated template, every behaviour is created (and enabled)
//    before any of them starts.
//  - OnStart runs once, before the behaviour's first physics step or frame hook.
//  - OnEnable / OnDisable follow the enabled flag and the object's active state.
//  - OnDestroy runs at the end of the frame in which Destroy was asked for, or when its scene
//    unloads, for behaviours that were created.
//  - Trigger hooks arrive during the physics step, on the behaviours of both objects.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace platform {

class Collider;
class Engine;

class Behaviour : public Component {
    PLATFORM_CLASS(Behaviour)
public:
    ~Behaviour() override = default;
    Behaviour* asBehaviour() final { return this; }

    // --- hooks ---
    virtual void OnCreate() {}
    virtual void OnStart() {}
    // The per-frame hooks: a class that does not override one runs this base version once,
    // which marks the hook unused so that the frame loop skips it from then on.
    virtual void OnUpdate() { unusedHooks_ |= kUpdateHook; }
    virtual void OnLateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    virtual void OnFixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}

    void setEnabled(bool on) override;

    // --- timed sequences ---
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // --- scheduled calls by method name (scaled time) ---
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    bool created() const { return created_; }
    bool started() const { return started_; }

    Engine& engine() const;

protected:
    Behaviour() = default;

private:
    friend class Engine;
    bool created_ = false;
    bool started_ = false;
    bool enabledHookState_ = false;  // whether OnEnable was the last of the pair delivered
    bool startQueued_ = false;
    enum : std::uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4 };
    std::uint8_t unusedHooks_ = 0;
};

}  // namespace platform
