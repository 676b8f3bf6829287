/*
 * Owns the started sequences and resumes those whose wait has ended. Start and RunDue go through
 * resume, which publishes the run and the clock for the awaitables to use. Stopping only sets a
 * flag; sweep later destroys the frames and drops the entries. While depth_ is above zero, Start,
 * Stop and StopAll leave the sweeping to the outer call, so entries in use stay put.
 */
#include "platform/SequenceRunner.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Time.h"

namespace platform {

void SetSequenceClock(const TimeState* time);

namespace {
// The sequence being resumed on this thread (engines on other threads resume their own).
SequenceRun*& CurrentRun() {
    thread_local SequenceRun* run = nullptr;
    return run;
}
}  // namespace

SequenceRun* SequenceRunner::Current() { return CurrentRun(); }

SequenceRunner::~SequenceRunner() { Clear(); }

SequenceHandle SequenceRunner::Start(Behaviour& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    auto run = std::make_unique<SequenceRun>();
    run->id = nextId_++;
    run->owner = &owner;
    run->ownerRaw = &owner;
    // release() passes ownership of the frame to the run, so from here on sweep must destroy it.
    run->root = sequence.release();
    run->root.promise().run = run.get();
    run->stack.push_back(run->root);
    run->startedFrame = time_.frameCount;
    SequenceRun& ref = *run;
    runs_.push_back(std::move(run));
    resume(ref);  // the first step runs at once
    // The id is copied first because a sequence that ended in its first step is deleted by the
    // sweep, and ref with it.
    SequenceHandle handle{ref.id};
    if (depth_ == 0) sweep();
    return handle;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    for (auto& run : runs_)
        if (run->id == handle.id) run->stopped = true;
    if (depth_ == 0) sweep();
}

void SequenceRunner::StopAll(const Behaviour& owner) {
    for (auto& run : runs_)
        if (run->ownerRaw == &owner) run->stopped = true;
    if (depth_ == 0) sweep();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    for (const auto& run : runs_)
        if (run->id == handle.id) return !run->stopped && !run->finished;
    return false;
}

// A sequence that suspended without recording a wait is due on the next pass. An empty condition
// counts as not met.
bool SequenceRunner::due(const SequenceRun& run) const {
    switch (run.wait.kind) {
        case SequenceWait::Kind::None: return true;
        case SequenceWait::Kind::ScaledTime: return time_.time >= run.wait.until;
        case SequenceWait::Kind::RealTime: return time_.unscaledTime >= run.wait.until;
        case SequenceWait::Kind::NextFrame: return time_.frameCount >= run.wait.frame;
        case SequenceWait::Kind::Condition: return run.wait.condition && run.wait.condition();
    }
    return true;
}

void SequenceRunner::resume(SequenceRun& run) {
    if (run.stopped || run.finished || run.stack.empty()) return;
    SetSequenceClock(&time_);
    // A sequence may start another while running, so the outer run is put back afterwards; its
    // later waits would otherwise be recorded on the wrong run.
    SequenceRun* previous = CurrentRun();
    CurrentRun() = &run;
    ++depth_;
    run.running = true;
    // Cleared before resuming, so that whatever wait is found afterwards was recorded by this
    // step.
    run.wait = {};
    run.stack.back().resume();
    run.running = false;
    --depth_;
    CurrentRun() = previous;
    if (run.root.done()) run.finished = true;
}

void SequenceRunner::RunDue() {
    // Raising the depth keeps a Stop made by a resumed sequence from erasing entries and shifting
    // the indices under this loop.
    ++depth_;
    // Sequences started during this pass already ran their first step; index-based so that
    // starting new ones while iterating is safe.
    const std::size_t count = runs_.size();
    for (std::size_t i = 0; i < count && i < runs_.size(); ++i) {
        SequenceRun& run = *runs_[i];
        if (run.stopped || run.finished) continue;
        if (!run.owner) {  // owner destroyed without telling us
            run.stopped = true;
            continue;
        }
        if (run.startedFrame == time_.frameCount && run.wait.kind == SequenceWait::Kind::NextFrame) continue;
        if (due(run)) resume(run);
    }
    --depth_;
    sweep();
}

void SequenceRunner::sweep() {
    auto it = std::remove_if(runs_.begin(), runs_.end(), [](const std::unique_ptr<SequenceRun>& run) {
        // A coroutine may only be destroyed while suspended, so a run that stops itself is kept
        // until a later sweep finds it no longer running.
        if (run->running) return false;
        if (!run->stopped && !run->finished) return false;
        if (run->root) run->root.destroy();  // destroys nested frames it owns too
        return true;
    });
    runs_.erase(it, runs_.end());
}

void SequenceRunner::Clear() {
    for (auto& run : runs_) run->stopped = true;
    ++depth_;
    --depth_;
    for (auto& run : runs_) run->running = false;
    sweep();
}

}  // namespace platform
