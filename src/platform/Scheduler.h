#pragma once
// Scheduled calls: a behaviour's method called by its name after a delay, once or repeatedly.
//
// The names are looked up in the behaviour's class table (ClassInfo). An unknown name is
// reported in the log when the call is scheduled and nothing is scheduled.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Behaviour;
struct TimeState;

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : time_(time) {}

    // Returns false (and logs) when the behaviour's class has no such method.
    bool Schedule(Behaviour& owner, std::string_view method, float delay, float period = -1.f);
    void Cancel(const Behaviour& owner);
    void Cancel(const Behaviour& owner, std::string_view method);
    bool IsScheduled(const Behaviour& owner, std::string_view method) const;
    bool IsScheduled(const Behaviour& owner) const;
    // Runs every call that is due on the scaled clock, in the order they fall due.
    void RunDue();
    void Clear() { calls_.clear(); }
    std::size_t count() const { return calls_.size(); }

private:
    struct Call {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::string method;
        double due;
        float period;  // < 0: once
        std::uint64_t order;
        bool cancelled = false;
    };
    const TimeState& time_;
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
