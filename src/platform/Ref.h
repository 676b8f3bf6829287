#pragma once
// Weak references to scene objects and components.
//
// The game keeps plenty of references to things that may be destroyed under it (an object that
// was swallowed, a bot that was eaten). Such a reference must read as empty afterwards rather
// than dangle, so every object and component carries a shared liveness flag, and Ref<T>
// checks it on every access.
#include <memory>

namespace platform {

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

protected:
    // Called when destruction is decided, so references read empty from then on.
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), alive_(target ? target->aliveFlag() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace platform
