/*
 * Gives behaviours their timed sequences and calls by name by forwarding to the sequence runner
 * and scheduler of the engine that owns their object. The behaviour passes itself along as owner,
 * which is how the stop-all and cancel calls pick out its own work. The behaviour must therefore
 * be attached to an object first.
 */
#include "platform/Behaviour.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

const ClassInfo& Behaviour::StaticClass() {
    // Built once, on the first call; evaluating the base argument builds Component's table first.
    static const ClassInfo info = ClassBuilder<Behaviour>("Behaviour", &Component::StaticClass()).Build();
    return info;
}

Engine& Behaviour::engine() const { return object().engine(); }

void Behaviour::setEnabled(bool on) { Component::setEnabled(on); }

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    return engine().sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) { engine().sequences().Stop(handle); }

void Behaviour::StopAllSequences() { engine().sequences().StopAll(*this); }

void Behaviour::Invoke(std::string_view method, float delay) { engine().scheduler().Schedule(*this, method, delay); }

// Differs from Invoke only in passing a period.
void Behaviour::InvokeRepeating(std::string_view method, float firstDelay, float period) {
    engine().scheduler().Schedule(*this, method, firstDelay, period);
}

void Behaviour::CancelInvoke() { engine().scheduler().Cancel(*this); }

void Behaviour::CancelInvoke(std::string_view method) { engine().scheduler().Cancel(*this, method); }

bool Behaviour::IsInvoking(std::string_view method) const {
    return object().engine().scheduler().IsScheduled(*this, method);
}

}  // namespace platform
