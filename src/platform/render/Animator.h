#pragma once
// Named parameters and named states on layers, for the bodies the game animates.
//
// Parameters are addressed by integer ids from StringToHash(name), which the game computes
// once at construction, or by name. States live on layers; Play jumps to a state. An optional
// state table makes parameters drive states: a bool transition switches state when its
// parameter takes a value, and a state that does not loop can hand over to a next state when
// it ends. A state played without a table simply becomes the current state of its layer, so
// behaviours can still read it (a wobble played on its own layer, say, to shape a body).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"

namespace platform {

struct AnimatorState {
    AnimatorState(std::string name_, float length_ = 1.f, bool loop_ = true, std::string next_ = {})
        : name(std::move(name_)), length(length_), loop(loop_), next(std::move(next_)) {}

    std::string name;
    float length = 1.f;  // seconds
    bool loop = true;
    std::string next;  // where a non-looping state goes when it ends; empty stays
};

struct AnimatorTransition {
    std::string from;  // empty means from any state
    std::string to;
    int parameter = 0;
    bool value = true;
};

class Animator : public Behaviour {
    PLATFORM_CLASS(Animator)
public:
    // Stable id of a parameter or state name (the same in every run).
    static int StringToHash(std::string_view name);

    // --- parameters ---
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(remember(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(remember(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(remember(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetTrigger(int id) { triggers_[id] = true; }
    void SetTrigger(std::string_view name) { SetTrigger(remember(name)); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    // A bool eased between 0 and 1 over blendTime, for smooth visuals (a lid that opens).
    float GetBoolWeight(int id) const;
    // Names the id so inspection can show it; SetBool by name does this itself.
    int RegisterParameter(std::string_view name) { return remember(name); }

    // --- states ---
    // Jumps to a state. Layer -1 means the first layer whose table holds the state, or
    // layer 0. A layer with a state table ignores names it does not know (and logs them).
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
    std::string currentStateName(int layer = 0) const;
    // Without copying the name: looks ask this of every layer every frame.
    bool IsInState(int layer, std::string_view state) const {
        return layer >= 0 && layer < layerCount() ? layers_[layer].current == state : state.empty();
    }
    // Time in the current state as a share of its length (passes 1 for a finished state).
    float normalizedTime(int layer = 0) const;
    float stateTime(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // --- state table ---
    // The first state added to a layer is its default, entered on enable.
    void AddState(int layer, AnimatorState state);
    void AddBoolTransition(int layer, std::string from, std::string to, std::string_view parameter, bool value);

    float speed = 1.f;
    float blendTime = 0.15f;

    void OnEnable() override;
    void OnUpdate() override;
    // Advances states and eased weights by dt seconds.
    void Step(float dt);

private:
    struct Layer {
        std::vector<AnimatorState> states;
        std::vector<AnimatorTransition> transitions;
        std::string current;
        float time = 0;
    };
    Layer& layer(int index);
    const AnimatorState* find(const Layer& layer, std::string_view name) const;
    void enter(Layer& layer, std::string_view state, float time);
    int remember(std::string_view name);

    std::map<int, bool> bools_;
    std::map<int, float> floats_;
    std::map<int, int> ints_;
    std::map<int, bool> triggers_;
    std::map<int, float> weights_;
    std::map<int, std::string> names_;
    std::vector<Layer> layers_;
};

}  // namespace platform
