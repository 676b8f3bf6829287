/*
 * Holds named method calls until the game clock reaches their due time, then looks the method up
 * again and invokes it. Cancelling only marks an entry, and RunDue erases the marked ones at the
 * end of its pass. That lets a called method schedule or cancel others while the pass is under
 * way.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Behaviour.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {

bool Scheduler::Schedule(Behaviour& owner, std::string_view method, float delay, float period) {
    if (!owner.classInfo().FindMethod(method)) {
        log::Line(fmt::format("Scheduled call: {} on '{}' has no callable method named '{}'; nothing scheduled",
                              owner.typeName(), owner.object().name(), method));
        return false;
    }
    // A negative delay counts as zero. The order number is unique to each entry: it settles ties
    // between equal due times and lets RunDue find the entry again.
    calls_.push_back(Call{Ref<Behaviour>(&owner), &owner, std::string(method), time_.time + std::max(0.f, delay),
                          period, nextOrder_++});
    return true;
}

void Scheduler::Cancel(const Behaviour& owner) {
    for (auto& call : calls_)
        if (call.ownerRaw == &owner) call.cancelled = true;
}

void Scheduler::Cancel(const Behaviour& owner, std::string_view method) {
    for (auto& call : calls_)
        if (call.ownerRaw == &owner && call.method == method) call.cancelled = true;
}

bool Scheduler::IsScheduled(const Behaviour& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerRaw == &owner && c.method == method; });
}

bool Scheduler::IsScheduled(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerRaw == &owner; });
}

void Scheduler::RunDue() {
    // Collect what is due now, earliest first; calls scheduled by these calls wait for a later
    // frame even with a zero delay, so a repeating call can never spin within one frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= time_.time) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    // Indices and iterators may go stale once a called method changes calls_, so the pass
    // remembers order numbers and searches for each. An entry cancelled or cleared by an earlier
    // call is then skipped.
    std::vector<std::uint64_t> orders;
    for (std::size_t i : due) orders.push_back(calls_[i].order);

    for (std::uint64_t order : orders) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        Behaviour* owner = it->owner.get();
        if (!owner) {
            it->cancelled = true;
            continue;
        }
        // Copied because the called method may schedule more and reallocate calls_, leaving the
        // iterator invalid.
        const std::string method = it->method;
        if (it->period >= 0) {
            // Advancing from the due time, not from now, keeps the rhythm: due at 1.0 with period
            // 0.5, run at 1.2, it is next due at 1.5. This happens before the call, so the method
            // can still cancel its own repetition.
            it->due += std::max(it->period, 1e-4f);
        } else {
            it->cancelled = true;
        }
        if (const auto* fn = owner->classInfo().FindMethod(method)) (*fn)(*owner);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

}  // namespace platform
