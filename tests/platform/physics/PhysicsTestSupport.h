/*
 * Gives tests a way to watch trigger contacts and to build scenes in one line each.
 * TriggerRecorder sends all three hooks through one function that records the event and then runs
 * an optional action, so a test can count events afterwards or react while they happen. The
 * builders make unparented objects with one collider each, and Frames advances the engine in steps
 * of kStep.
 */
#pragma once
// Fixtures for physics tests: a behaviour that records trigger hooks, and object builders.
#include <functional>
#include <string>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace platform::testing {

// Records "begin:Other", "stay:Other", "end:Other" into a journal shared by the test.
class TriggerRecorder : public Behaviour {
    PLATFORM_CLASS(TriggerRecorder)
public:
    using Action = std::function<void(TriggerRecorder& self, Collider& other)>;

    // The journal is borrowed and must outlive the recorder; with null, only the recorder's own
    // list is filled.
    explicit TriggerRecorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

    void OnTriggerBegin(Collider& other) override { hook("begin", other, onBegin); }
    void OnTriggerStay(Collider& other) override { hook("stay", other, onStay); }
    void OnTriggerEnd(Collider& other) override { hook("end", other, onEnd); }

    // Searching from position 0 matches only the start of an entry, so "begin" counts "begin:Ball"
    // whatever the other object is called.
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : own)
            if (e.rfind(kind + ":", 0) == 0) ++n;
        return n;
    }

    Action onBegin, onStay, onEnd;
    std::vector<std::string> own;  // this recorder's hooks only

private:
    // Records before acting, so an action that calls count already sees the current event. The
    // shared journal puts the owner's name first, as in "Slime begin:Prop".
    void hook(const char* kind, Collider& other, const Action& action) {
        const std::string entry = std::string(kind) + ":" + other.object().name();
        own.push_back(entry);
        if (journal_) journal_->push_back(object().name() + " " + entry);
        if (action) action(*this, other);
    }
    std::vector<std::string>* journal_;
};

inline const ClassInfo& TriggerRecorder::StaticClass() {
    static const ClassInfo info = ClassBuilder<TriggerRecorder>("TriggerRecorder", &Behaviour::StaticClass()).Build();
    return info;
}

// Boxes are solid unless asked otherwise, while MakeSphere makes triggers by default.
inline SceneObject& MakeBox(Engine& engine, const std::string& name, const Vec3& position, const Vec3& size,
                            bool trigger = false) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().setPosition(position);
    o.AddComponent<BoxCollider>(Vec3(0), size)->setIsTrigger(trigger);
    return o;
}

inline SceneObject& MakeSphere(Engine& engine, const std::string& name, const Vec3& position, float radius,
                               bool trigger = true) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().setPosition(position);
    o.AddComponent<SphereCollider>(Vec3(0), radius)->setIsTrigger(trigger);
    return o;
}

// One physics step per frame.
constexpr float kStep = 0.02f;

inline void Frames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kStep);
}

}  // namespace platform::testing
