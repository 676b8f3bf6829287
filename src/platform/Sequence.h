#pragma once
// Timed sequences: game code that waits, written as C++20 coroutines.
//
//   platform::Sequence Countdown() {
//       label->setText("3");
//       co_await platform::WaitSeconds(0.85f);
//       ...
//   }
//   StartSequence(Countdown());
//
// A sequence belongs to the behaviour that started it and stops when that behaviour's object
// is deactivated or destroyed, or when stopped by its handle. Waits use scaled game time
// unless they say otherwise. A sequence may co_await another Sequence, which runs to its end
// first.
#include "platform/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

struct SequenceRun;

class Sequence {
public:
    struct promise_type {
        SequenceRun* run = nullptr;           // the running entry, set when started
        co::coroutine_handle<> continuation;  // the awaiting parent, for nested sequences

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence from another runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a running sequence is waiting for.
struct SequenceWait {
    enum class Kind { None, ScaledTime, RealTime, NextFrame, Condition };
    Kind kind = Kind::None;
    double until = 0;  // clock value at which the wait ends
    std::uint64_t frame = 0;
    std::function<bool()> condition;
};

// Awaitables. Each records its wait on the running sequence and suspends it.
struct WaitSeconds {
    explicit WaitSeconds(float duration) : seconds(duration) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    explicit WaitRealSeconds(float duration) : seconds(duration) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> until) : condition(std::move(until)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(co::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Identifies one started sequence, for stopping it.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

}  // namespace platform
