/*
 * Runs a small state machine per layer, driven by bool parameters and elapsed time. Setters store
 * parameters by hashed id, and Step, called from OnUpdate, advances each layer's clock, follows
 * state endings and transitions, then eases the bool weights. Play and OnEnable set a layer's
 * current state directly. Layers are created on demand, and one without a state table accepts any
 * state name.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {
// Valid layer indices run from 0 to 15.
constexpr int kMaxLayers = 16;
}

const ClassInfo& Animator::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Animator>("Animator", &Behaviour::StaticClass())
            .Field("speed", &Animator::speed)
            .Computed("states",
                      [](const Animator& a) {
                          std::vector<std::string> out;
                          for (int i = 0; i < a.layerCount(); ++i) out.push_back(a.currentStateName(i));
                          return out;
                      })
            .Computed("bools",
                      [](const Animator& a) {
                          std::vector<std::string> out;
                          for (const auto& [id, value] : a.bools_) {
                              auto it = a.names_.find(id);
                              // An id that was set by number and never registered has no name, so
                              // the number is shown.
                              out.push_back(fmt::format("{}={}", it == a.names_.end() ? std::to_string(id) : it->second,
                                                        value ? "true" : "false"));
                          }
                          return out;
                      })
            .Build();
    return info;
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    // Unsigned, so bytes above 127 are not sign-extended before the XOR.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int Animator::remember(std::string_view name) {
    const int id = StringToHash(name);
    // Keeps the first name stored for an id; later calls leave it alone.
    names_.try_emplace(id, std::string(name));
    return id;
}

void Animator::SetBool(int id, bool value) { bools_[id] = value; }
bool Animator::GetBool(int id) const {
    // Uses find rather than operator[], so reading an unknown parameter gives the default without
    // creating it.
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(int id, float value) { floats_[id] = value; }
float Animator::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.f : it->second;
}
void Animator::SetInteger(int id, int value) { ints_[id] = value; }
int Animator::GetInteger(int id) const {
    auto it = ints_.find(id);
    return it == ints_.end() ? 0 : it->second;
}

// An id gets a weight the first time Step runs with its bool present; until then the raw bool
// stands in as 0 or 1.
float Animator::GetBoolWeight(int id) const {
    auto it = weights_.find(id);
    if (it != weights_.end()) return it->second;
    return GetBool(id) ? 1.f : 0.f;
}

// Clamps the index and fills any gap: asking for layer 3 when none exist creates 0 to 3. Growth
// can move the layers, so references from earlier calls must not be kept across it.
Animator::Layer& Animator::layer(int index) {
    index = std::clamp(index, 0, kMaxLayers - 1);
    if (static_cast<int>(layers_.size()) <= index) layers_.resize(index + 1);
    return layers_[index];
}

// The pointer leads into l.states and is good only until that vector changes.
const AnimatorState* Animator::find(const Layer& l, std::string_view name) const {
    for (const auto& s : l.states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::enter(Layer& l, std::string_view state, float time) {
    l.current = std::string(state);
    l.time = time;
}

void Animator::Play(std::string_view state, int layerIndex, float normalizedTime) {
    if (layerIndex < 0) {
        layerIndex = 0;
        for (int i = 0; i < layerCount(); ++i)
            if (find(layers_[i], state)) {
                layerIndex = i;
                break;
            }
    }
    // Refused here because layer() would clamp the index and play the state on the last layer.
    if (layerIndex >= kMaxLayers) {
        log::Line(fmt::format("Animator: layer {} is out of range on '{}'", layerIndex, object().name()));
        return;
    }
    Layer& l = layer(layerIndex);
    const AnimatorState* known = find(l, state);
    if (!l.states.empty() && !known) {
        log::Line(
            fmt::format("Animator: state '{}' not found on layer {} of '{}'", state, layerIndex, object().name()));
        return;
    }
    // A state without a table entry counts as one second long. With a length of 2, a
    // normalizedTime of 0.5 starts at 1 second.
    const float length = known ? known->length : 1.f;
    enter(l, state, normalizedTime * length);
}

std::string Animator::currentStateName(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    return layers_[layerIndex].current;
}

float Animator::stateTime(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.f;
    return layers_[layerIndex].time;
}

float Animator::normalizedTime(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.f;
    const Layer& l = layers_[layerIndex];
    const AnimatorState* s = find(l, l.current);
    const float length = s ? s->length : 1.f;
    return length > 0 ? l.time / length : 0.f;
}

void Animator::AddState(int layerIndex, AnimatorState state) {
    Layer& l = layer(layerIndex);
    const bool first = l.states.empty();
    l.states.push_back(std::move(state));
    // The default is entered only if nothing was played on the layer before its table existed.
    if (first && l.current.empty()) enter(l, l.states.front().name, 0);
}

void Animator::AddBoolTransition(int layerIndex, std::string from, std::string to, std::string_view parameter,
                                 bool value) {
    layer(layerIndex).transitions.push_back({std::move(from), std::move(to), remember(parameter), value});
}

// Layers without a table keep their current name and time.
void Animator::OnEnable() {
    // Coming back on starts each table-driven layer over from its default state.
    for (Layer& l : layers_)
        if (!l.states.empty()) enter(l, l.states.front().name, 0);
}

void Animator::OnUpdate() { Step(engine().time().deltaTime); }

void Animator::Step(float dt) {
    const float step = dt * speed;
    for (Layer& l : layers_) {
        l.time += step;
        // A finished state hands over before transitions are tested, so those see the new state.
        // The next state starts at 0 and time past the end is dropped.
        if (const AnimatorState* s = find(l, l.current); s && !s->loop && !s->next.empty() && l.time >= s->length) {
            const std::string next = s->next;
            enter(l, next, 0);
        }
        for (const auto& t : l.transitions) {
            if (!t.from.empty() && t.from != l.current) continue;
            // Without this, a transition from any state would restart its target on every step
            // while its parameter holds.
            if (t.to == l.current) continue;
            if (GetBool(t.parameter) != t.value) continue;
            enter(l, t.to, 0);
            // At most one transition per layer and step; the one added first wins.
            break;
        }
    }
    // Uses dt without speed, so playback rate does not affect easing. With a blendTime of 0.15, a
    // dt of 0.03 moves a weight by 0.2, a full change in five steps; a blendTime of 0 jumps at
    // once.
    const float rate = blendTime > 0 ? dt / blendTime : 1.f;
    for (const auto& [id, value] : bools_) {
        float& w = weights_.try_emplace(id, 0.f).first->second;
        const float target = value ? 1.f : 0.f;
        // min and max stop at the target: 0.9 plus 0.2 ends at 1.
        w = w < target ? std::min(target, w + rate) : std::max(target, w - rate);
    }
}

}  // namespace platform
