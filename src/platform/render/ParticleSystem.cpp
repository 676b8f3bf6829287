#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

namespace {
// Each system draws from its own generator so that effects never shift the game's seeded
// random sequence, and runs stay repeatable whether or not anything is drawn.
// Each engine numbers its particle systems from the same start, so a game's particles do not
// depend on what other games in the process made before it.
const char kSystemsMade = 0;
constexpr float kGravity = 9.81f;
}  // namespace

const ClassInfo& ParticleSystem::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<ParticleSystem>("ParticleSystem", &Behaviour::StaticClass())
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("looping", &ParticleSystem::looping)
            .Field("duration", &ParticleSystem::duration)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("rateOverTime", &ParticleSystem::rateOverTime)
            .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
            .Field("stopAction", &ParticleSystem::stopAction)
            .Field("scaleWithTransform", &ParticleSystem::scaleWithTransform)
            .Computed("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
            .Computed("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); })
            .Computed("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
            .Build();
    return info;
}

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::onAttached() {
    std::uint32_t& made = object().engine().instances().ValueFor<std::uint32_t>(&kSystemsMade);
    ++made;
    seed_ = 0x9e3779b9u + made * 0x6d2b79f5u;
}

ParticleSystem::~ParticleSystem() {
    if (activeSlot_ != ActiveList<ParticleSystem>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

float ParticleSystem::random01() {
    // xorshift32
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::OnEnable() {
    ActiveListOf(*this).Add(this, activeSlot_);
    lastPosition_ = transform().position();
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { ActiveListOf(*this).Remove(this, activeSlot_); }

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
    distanceCarry_ = 0;
    if (object().activeInHierarchy()) lastPosition_ = transform().position();
    Emit(burstCount);
    if (withChildren)
        for (const auto& child : object().children())
            for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    const bool wasAlive = IsAlive();
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
    if (withChildren)
        for (const auto& child : object().children())
            for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false, clear);
    if (wasAlive && !IsAlive()) finish();
}

void ParticleSystem::Clear() {
    particles_.clear();
    settled_ = true;
    fresh_ = 0;
}

void ParticleSystem::Detach() { object().SetParent(nullptr, true); }

void ParticleSystem::Emit(int count) {
    const int room = maxParticles - static_cast<int>(particles_.size());
    if (count > room) count = room;
    if (count <= 0) return;
    // The object's pose is the same for every particle of one emission: look it up once.
    const Transform& t = transform();
    EmitFrom from{t.position(), t.rotation(), 1.f};
    if (scaleWithTransform) {
        const Vec3 s = glm::abs(t.lossyScale());
        from.scale = std::max(s.x, std::max(s.y, s.z));
    }
    for (int i = 0; i < count; ++i) emitOne(from);
    fresh_ += static_cast<std::size_t>(count);
    if (startSpeed != 0.f) settled_ = false;
}

void ParticleSystem::emitOne(const EmitFrom& from) {
    // Direction: a cone around the object's up axis whose half-angle grows with spread.
    const float cosMax = 1.f - 2.f * std::clamp(spread, 0.f, 1.f);
    const float cosTheta = 1.f - random01() * (1.f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random01() * 6.2831853f;
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const Vec3 dir = from.rotation * local;

    const float scale = from.scale;
    Particle p;
    const float r = shapeRadius * scale * std::cbrt(random01());
    p.position = from.position + dir * r;
    p.velocity = dir * startSpeed * scale * (0.6f + 0.4f * random01());
    p.color = startColor;
    p.size = startSize * scale * (0.7f + 0.6f * random01());
    p.lifetime = std::max(0.01f, startLifetime * (0.75f + 0.5f * random01()));
    particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.color;
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Fade over the last 40% of life.
    c.a *= std::clamp((1.f - life) / 0.4f, 0.f, 1.f);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.size * (1.f + (endSizeScale - 1.f) * life);
}

void ParticleSystem::OnUpdate() { Simulate(engine().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Most systems sit idle between bursts. An idle step would only note where the object is,
    // and nothing reads that before the system plays again: playing, and coming back into
    // the scene, take the place afresh.
    const bool hadAny = IsAlive();
    if (!hadAny) return;

    // Age and move the living.
    // A dead particle takes the last one's place, which is looked at next; the list shrinks
    // once at the end.
    const Vec3 gravity(0, -kGravity * gravityModifier, 0);
    const Vec3 pull = gravity * dt;
    const float keep = std::max(0.f, 1.f - drag * dt);
    // Spots that were born still, under no gravity and no drag (a goo trail), stop changing
    // after their first step: adding the zero pull and moving by a zero velocity leave every
    // bit as it is, the signs of zeros included. Then only the fresh ones at the end of the
    // list (born since the last step) need moving, and the rest only age.
    const bool still = settled_ && dt > 0.f && gravityModifier == 0.f && !std::signbit(gravityModifier) && drag == 0.f;
    Particle* const first = particles_.data();
    std::size_t count = particles_.size();
    std::size_t freshFrom = still ? count - std::min(fresh_, count) : 0;
    bool movedInFresh = false;
    for (std::size_t i = 0; i < count;) {
        // The settled run before the fresh ones (most of a trail) only ages, in a loop of its
        // own until one of it dies.
        if (!movedInFresh) {
            // Four at a time while none of the four dies; the last few and a death go one by one.
            for (; i + 4 <= freshFrom; i += 4) {
                Particle* q = first + i;
                const float a0 = q[0].age + dt, a1 = q[1].age + dt, a2 = q[2].age + dt, a3 = q[3].age + dt;
                if (!((a0 < q[0].lifetime) & (a1 < q[1].lifetime) & (a2 < q[2].lifetime) & (a3 < q[3].lifetime))) break;
                q[0].age = a0, q[1].age = a1, q[2].age = a2, q[3].age = a3;
            }
            while (i < freshFrom && first[i].age + dt < first[i].lifetime) first[i++].age += dt;
        }
        if (i >= count) break;
        Particle& p = first[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            --count;
            movedInFresh = count >= freshFrom;
            p = first[count];
            freshFrom = std::min(freshFrom, count);
            continue;
        }
        if (movedInFresh || i >= freshFrom) {
            p.velocity = (p.velocity + pull) * keep;
            p.position += p.velocity * dt;
        }
        movedInFresh = false;
        ++i;
    }
    particles_.resize(count);
    fresh_ = 0;
    if (!still) settled_ = particles_.empty();

    // Emit. The place is noted for the distance emitted over; a system that is no longer
    // emitting has no use for it until it plays again.
    if (emitting_) {
        const Vec3 here = transform().position();
        elapsed_ += dt;
        if (rateOverTime > 0) {
            rateCarry_ += rateOverTime * dt;
            const int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (rateOverDistance > 0) {
            distanceCarry_ += glm::length(here - lastPosition_) * rateOverDistance;
            const int n = std::min(static_cast<int>(distanceCarry_), maxParticles);
            distanceCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (looping) {
                elapsed_ = 0;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
        lastPosition_ = here;
    }

    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    if (hadAny && !IsAlive()) finish();
}

void ParticleSystem::finish() {
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: object().SetActive(false); break;
        case ParticleStopAction::Destroy: engine().Destroy(&object()); break;
    }
}

}  // namespace platform
