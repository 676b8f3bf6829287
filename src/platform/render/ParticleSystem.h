#pragma once
// A burst or stream of small sprites (a splash, sparks, a trail behind a character).
//
// Particles live in world space, so a system that leaves its parent (Detach) keeps its
// particles where they are and carries on. The simulation steps in OnUpdate on scaled time;
// a front-end only draws particles(). When a played system has finished (no longer emitting
// and no particle left), stopAction may disable or destroy its object.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ActiveList.h"

namespace platform {

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
// Billboard: camera-facing sprites. GroundDecal: flat spots lying on the ground (goo trails).
enum class ParticleRenderMode { Billboard = 0, GroundDecal = 1 };

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Color color = Color::White();
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Behaviour {
    PLATFORM_CLASS(ParticleSystem)
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- authored settings ---
    bool playOnAwake = false;
    bool looping = false;
    float duration = 1.f;  // seconds of emission per cycle
    float startLifetime = 1.f;
    float startSpeed = 4.f;
    float startSize = 0.4f;
    Color startColor = Color::White();
    float gravityModifier = 1.f;   // multiples of 9.81 m/s^2 pulling down
    float drag = 0.f;              // share of speed lost per second
    int burstCount = 20;           // emitted at once by Play
    float rateOverTime = 0.f;      // particles per second while emitting
    float rateOverDistance = 0.f;  // particles per metre moved while emitting
    float spread = 1.f;            // 0 straight up along the object's up axis, 1 every way
    float shapeRadius = 0.2f;      // particles start within this distance of the object
    float endSizeScale = 0.2f;     // size at the end of a particle's life, as a share of its start
    int maxParticles = 500;
    // Start size, speed and radius grow with the object's scale, so a grown character leaves a
    // wider trail and a bigger splash.
    bool scaleWithTransform = true;
    ParticleStopAction stopAction = ParticleStopAction::None;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    // --- control ---
    // Starts (or restarts) emission, with a burst; child systems play too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear();
    void Emit(int count);
    // Leaves the parent, keeping its world pose, so it outlives the object it was on.
    void Detach();

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Alpha and size of a particle at its age, as the front-end should draw it.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Systems that are enabled and active, for the front-end to draw.

    // Advances the simulation by dt seconds (OnUpdate calls it with the scaled frame time).
    void Simulate(float dt);

protected:
    // Takes the next seed of its engine.
    void onAttached() override;

private:
    template <class>
    friend class ActiveList;
    // Where the object is, for one emission.
    struct EmitFrom {
        Vec3 position;
        Quat rotation;
        float scale;
    };
    float random01();
    void emitOne(const EmitFrom& from);
    void finish();

    std::vector<Particle> particles_;
    // Whether every particle but the fresh ones (the last fresh_, born since the last step)
    // was born still and has stepped under no gravity and no drag since, so that another
    // such step leaves it as it is.
    bool settled_ = true;
    std::size_t fresh_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float rateCarry_ = 0;
    float distanceCarry_ = 0;
    Vec3 lastPosition_{0, 0, 0};
    std::uint32_t seed_ = 0;
    std::size_t activeSlot_ = ActiveList<ParticleSystem>::npos;
};

}  // namespace platform
