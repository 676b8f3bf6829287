#pragma once
// Runs the timed sequences of every behaviour, once per frame, after the scheduled calls.
#include "platform/Coroutine.h"
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {

class Behaviour;
struct TimeState;

struct SequenceRun {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    Behaviour* ownerRaw = nullptr;  // for stopping by owner without a live check
    Sequence::Handle root;
    std::vector<co::coroutine_handle<>> stack;  // innermost last
    SequenceWait wait;
    std::uint64_t startedFrame = 0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

class SequenceRunner {
public:
    explicit SequenceRunner(const TimeState& time) : time_(time) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Starts the sequence and runs it up to its first wait, at once.
    SequenceHandle Start(Behaviour& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(SequenceHandle handle) const;
    // Resumes every sequence whose wait is over.
    void RunDue();
    void Clear();
    std::size_t count() const { return runs_.size(); }

    // The sequence being resumed right now; awaitables record their wait on it.
    static SequenceRun* Current();

private:
    void resume(SequenceRun& run);
    bool due(const SequenceRun& run) const;
    void sweep();

    const TimeState& time_;
    std::vector<std::unique_ptr<SequenceRun>> runs_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace platform
