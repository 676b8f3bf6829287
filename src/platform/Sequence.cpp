/*
 * Connects coroutines to the runner that drives them. A wait writes its end condition into the
 * current SequenceRun and suspends, which returns control to the runner. Nested sequences are
 * pushed on the run's stack and popped when they end, so the runner can resume the innermost one.
 * The clock must be set before a sequence is resumed, as the timed waits read it.
 */
#include "platform/Sequence.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/SequenceRunner.h"
#include "platform/Time.h"

namespace platform {

namespace {
// The clock of the runner resuming a sequence on this thread.
const TimeState*& CurrentTime() {
    thread_local const TimeState* time = nullptr;
    return time;
}

SequenceRun& RequireRun() {
    SequenceRun* run = SequenceRunner::Current();
    if (!run) {
        log::Line("Sequence: a wait was awaited outside a running sequence");
        std::terminate();
    }
    return *run;
}
}  // namespace

void SetSequenceClock(const TimeState* time) { CurrentTime() = time; }

// Once popped, a nested sequence hands control straight to its parent, which continues in the same
// resume without waiting for a frame. Only a sequence with no parent marks the run finished. The
// frame stays suspended here until its owner destroys it.
co::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    co::coroutine_handle<promise_type> h) noexcept {
    SequenceRun* entry = h.promise().run;
    if (entry && !entry->stack.empty()) entry->stack.pop_back();
    if (auto parent = h.promise().continuation) return parent;
    if (entry) entry->finished = true;
    return co::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // The game uses no exceptions; one escaping a sequence is a programming fault.
    try {
        throw;
    } catch (const std::exception& e) {
        log::Line(std::string("Sequence: unhandled exception: ") + e.what());
    } catch (...) {
        log::Line("Sequence: unhandled exception");
    }
    std::terminate();
}

// The child is put on the stack before control passes to it, so a wait inside it suspends the
// whole chain and the next resume enters the child, not the parent.
co::coroutine_handle<> Sequence::await_suspend(co::coroutine_handle<> parent) noexcept {
    SequenceRun* run = SequenceRunner::Current();
    handle_.promise().continuation = parent;
    handle_.promise().run = run;
    if (run) run->stack.push_back(handle_);
    return handle_;
}

void WaitSeconds::await_suspend(co::coroutine_handle<>) const {
    SequenceRun& run = RequireRun();
    run.wait = {};
    run.wait.kind = SequenceWait::Kind::ScaledTime;
    // Awaiting 0.85 seconds at time 10 stores 10.85, compared later with the same clock.
    run.wait.until = CurrentTime()->time + seconds;
}

void WaitRealSeconds::await_suspend(co::coroutine_handle<>) const {
    SequenceRun& run = RequireRun();
    run.wait = {};
    run.wait.kind = SequenceWait::Kind::RealTime;
    run.wait.until = CurrentTime()->unscaledTime + seconds;
}

void NextFrame::await_suspend(co::coroutine_handle<>) const {
    SequenceRun& run = RequireRun();
    run.wait = {};
    run.wait.kind = SequenceWait::Kind::NextFrame;
    run.wait.frame = CurrentTime()->frameCount + 1;
}

void WaitUntil::await_suspend(co::coroutine_handle<>) const {
    SequenceRun& run = RequireRun();
    run.wait = {};
    run.wait.kind = SequenceWait::Kind::Condition;
    run.wait.condition = condition;
}

}  // namespace platform
