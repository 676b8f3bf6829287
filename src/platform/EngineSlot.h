#pragma once
// Static fields that reach one instance, or one value, of the running engine.
//
//   class GameMode : public platform::Behaviour {
//   public:
//       static platform::EngineSlot<GameMode, platform::SlotRule::FirstStays> i;
//   };
//   platform::EngineSlot<GameMode, platform::SlotRule::FirstStays> GameMode::i;  // in the .cpp
//
//   void GameMode::OnCreate() { if (!i.Claim(this)) { engine().Destroy(&object()); return; } }
//   void GameMode::OnDestroy() { i.Release(this); }
//   ...
//   if (GameMode::i) GameMode::i->Vibrate(20);
//
// The field itself holds nothing: reading it asks the engine bound to the calling thread
// (see Engine.h for when an engine binds itself), so the same line of game code reaches
// this engine's instance in one game and that engine's in another. Claiming and releasing
// go through the instance's own engine.
#include <cstdlib>
#include <utility>

#include "platform/Engine.h"
#include "platform/EngineInstances.h"

namespace platform {

template <class T, SlotRule Rule = SlotRule::LatestWins>
class EngineSlot {
public:
    constexpr EngineSlot() = default;

    // This engine's instance; null when none lives (or no engine runs on this thread).
    T* get() const {
        Instances* instances = Instances::Bound();
        return instances ? instances->Get<T>() : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Called from the instance's creation hook: takes the slot under the slot's rule, and
    // answers false when an earlier instance stays (the new one should then destroy itself).
    bool Claim(T* instance) const { return instance->engine().instances().Claim(instance, Rule); }
    // Called from the instance's destruction hook: empties the slot if instance holds it.
    void Release(const T* instance) const { instance->engine().instances().Release(instance); }

    // Points the slot at instance (null empties it) in the bound engine, whatever the rule:
    // for code that hands the role to a particular object.
    const EngineSlot& operator=(T* instance) const {
        if (Instances* instances = Instances::Bound()) instances->Set<T>(instance);
        return *this;
    }
    const EngineSlot& operator=(const Ref<T>& instance) const { return *this = instance.get(); }
    void reset() const { *this = nullptr; }
};

// A value the game keeps for the whole run of one engine (made with its type's default on
// first use, gone with the engine). Reading it with no engine on the thread is a
// programming fault.
template <class V>
class EngineValue {
public:
    constexpr EngineValue() = default;

    V& get() const {
        Instances* instances = Instances::Bound();
        if (!instances) std::abort();  // no engine runs on this thread
        return instances->ValueFor<V>(this);
    }
    // The value in a given engine, for set-up code that holds the engine it sets up.
    V& in(Engine& engine) const { return engine.instances().ValueFor<V>(this); }
    V* operator->() const { return &get(); }
    V& operator*() const { return get(); }
    operator V&() const { return get(); }

    template <class U>
    const EngineValue& operator=(U&& value) const {
        get() = std::forward<U>(value);
        return *this;
    }
    template <class U>
    friend bool operator==(const EngineValue& a, const U& b) {
        return a.get() == b;
    }
};

}  // namespace platform
