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

    // --- hooks ---
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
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
};

}  // namespace platform
