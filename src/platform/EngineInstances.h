#pragma once
// The one-of-a-kind objects and the run-long values of one engine.
//
// Game code reaches a few behaviours through a static field of their class (the round's
// mode, the audio manager, the player's character, ...), and keeps a few values for the
// whole run. They must belong to an engine, not to the process, or two engines in one
// process (two games in a test, balance workers on threads) would see each other's. So the
// engine holds them here, keyed by type, and the static fields are EngineSlot and
// EngineValue objects (see EngineSlot.h) that hold nothing themselves.
//
// A slot holds a weak reference, so it reads empty once its instance is destroyed, and it
// dies with its engine; a value is made (default-constructed) on first use in an engine and
// dies with it.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"

namespace platform {

// Which instance a slot keeps when a second one is created while the first lives.
enum class SlotRule {
    // The first stays for as long as it lives; a later one is refused (and, by the game's
    // convention, destroys itself). For objects that survive scene loads.
    FirstStays,
    // Each new instance takes the slot when it is created. For objects that live as long as
    // their scene.
    LatestWins,
};

template <class T, SlotRule Rule>
class EngineSlot;
template <class T>
class EngineValue;

class Instances {
public:
    Instances() = default;
    Instances(const Instances&) = delete;
    Instances& operator=(const Instances&) = delete;

    // The instance of T held here (null for none, or once it is destroyed).
    template <class T>
    T* Get() const {
        const std::size_t id = SlotId<T>();
        if (id >= slots_.size()) return nullptr;
        return static_cast<T*>(slots_[id].get());
    }
    // Puts instance in T's slot (null empties it), whatever was there.
    template <class T>
    void Set(T* instance) {
        slot(SlotId<T>()) = Ref<Lifetime>(instance);
    }
    // Takes T's slot for instance under rule; false when an earlier live instance stays.
    template <class T>
    bool Claim(T* instance, SlotRule rule) {
        if (rule == SlotRule::FirstStays) {
            T* held = Get<T>();
            if (held && held != instance) return false;
        }
        Set<T>(instance);
        return true;
    }
    // Empties T's slot if instance holds it.
    template <class T>
    void Release(const T* instance) {
        if (instance && Get<T>() == instance) Set<T>(nullptr);
    }

    // The value that key names in this engine, made on first use.
    template <class V>
    V& ValueFor(const void* key) {
        std::unique_ptr<Value>& held = values_[key];
        if (!held) held = std::make_unique<Held<V>>();
        return static_cast<Held<V>*>(held.get())->value;
    }

    // Forgets every slot and value (the engine does this as it shuts down).
    void Clear() {
        slots_.clear();
        values_.clear();
    }

private:
    template <class T, SlotRule Rule>
    friend class EngineSlot;
    template <class T>
    friend class EngineValue;

    // The instances of the engine bound to the calling thread (null for none). Only the slot
    // and value types use this, so the binding cannot turn into a general-purpose global.
    static Instances* Bound();

    static std::size_t NextSlotId();
    template <class T>
    static std::size_t SlotId() {
        static const std::size_t id = NextSlotId();
        return id;
    }
    Ref<Lifetime>& slot(std::size_t id) {
        if (id >= slots_.size()) slots_.resize(id + 1);
        return slots_[id];
    }

    struct Value {
        virtual ~Value() = default;
    };
    template <class V>
    struct Held : Value {
        V value{};
    };

    std::vector<Ref<Lifetime>> slots_;
    std::unordered_map<const void*, std::unique_ptr<Value>> values_;
};

}  // namespace platform
