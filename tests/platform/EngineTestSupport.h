#pragma once
// Small fixtures for engine tests: a behaviour that records its hooks into a shared journal.
#include <string>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
    PLATFORM_CLASS(Recorder)
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void OnCreate() override { note("create"); }
    void OnStart() override { note("start"); }
    void OnUpdate() override {
        if (recordFrames) note("update");
    }
    void OnEnable() override { note("enable"); }
    void OnDisable() override { note("disable"); }
    void OnDestroy() override { note("destroy"); }

    void Ping() { note("ping"); }

    bool recordFrames = false;

private:
    void note(const std::string& what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

inline const ClassInfo& Recorder::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Recorder>("Recorder", &Behaviour::StaticClass()).Method("Ping", &Recorder::Ping).Build();
    return info;
}

// Runs frames of a fixed length.
inline void Step(Engine& engine, int frames, float dt = 1.f / 60) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

// Steps until the scaled clock has advanced by at least seconds.
inline int StepSeconds(Engine& engine, double seconds, float dt = 1.f / 60) {
    const double until = engine.time().time + seconds;
    int frames = 0;
    while (engine.time().time + 1e-9 < until) {
        engine.Frame(dt);
        ++frames;
    }
    return frames;
}

}  // namespace platform::testing
