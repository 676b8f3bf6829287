#include "GreedySteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "round/GameMode.h"

namespace app {

namespace {
// A greedy player looks again a few times a second, not every frame.
constexpr double kRetargetSeconds = 0.25;
}  // namespace

void GreedySteering::collect(platform::Engine& engine) {
    things_.clear();
    for (const char* tag : {"Obs", "Car"})
        for (auto* object : engine.FindObjectsWithTag(tag))
            if (auto* box = object->GetComponent<platform::BoxCollider>()) things_.emplace_back(box);
    seen_.assign(things_.size(), Seen{});
    for (std::size_t i = 0; i < things_.size(); ++i) seen_[i].transform = &things_[i].get()->transform();
    collected_ = true;
}

bool GreedySteering::swallowable(const platform::BoxCollider& box, const game::slimeCharacter& player) const {
    if (!box.enabled() || !box.object().activeInHierarchy()) return false;
    // Cars must fit more tightly. Most things do not fit even loosely: they are turned away
    // before their tag is compared.
    const platform::Vec3 size = box.size();
    if (!player.Fits(size, 3.f)) return false;
    return !box.object().CompareTag("Car") || player.Fits(size, 1.f);
}

platform::SceneObject* GreedySteering::nearestRival(const game::slimeCharacter& player) const {
    const platform::Vec3 me = player.transform().position();
    platform::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : player.slimeCharacters) {
        auto* rival = ref.get();
        if (!rival || rival == &player || !rival->object().activeInHierarchy() || !player.WouldEat(*rival)) continue;
        const platform::Vec3 at = rival->transform().position();
        const float d = glm::length(platform::Vec2(at.x - me.x, at.z - me.z));
        if (d < best) {
            best = d;
            nearest = &rival->object();
        }
    }
    return nearest;
}

platform::SceneObject* GreedySteering::nearestDanger(const game::slimeCharacter& player) const {
    // Closer than a few body widths of the two slimes is too close.
    constexpr float kWidths = 2.5f;
    const platform::Vec3 me = player.transform().position();
    platform::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : player.slimeCharacters) {
        auto* rival = ref.get();
        if (!rival || rival == &player || !rival->object().activeInHierarchy()) continue;
        // Touching is fatal when the rival would eat this slime, and in the VS mode also when
        // this slime is the larger but has fewer points.
        const bool fatal = rival->WouldEat(player) || (player.Outweighs(*rival) && !player.WouldEat(*rival));
        if (!fatal) continue;
        const platform::Vec3 at = rival->transform().position();
        const float d = glm::length(platform::Vec2(at.x - me.x, at.z - me.z));
        if (d < kWidths * (player.widthScale() + rival->widthScale()) && d < best) {
            best = d;
            nearest = &rival->object();
        }
    }
    return nearest;
}

void GreedySteering::place(platform::Engine& engine) const {
    still_.clear();
    moving_.clear();
    for (std::size_t i = 0; i < things_.size(); ++i) {
        auto* thing = things_[i].get();
        if (!thing) continue;
        Seen& seen = seen_[i];
        const std::uint64_t version = seen.transform->version();
        if (seen.version != version) {
            const platform::Vec3 at = seen.transform->position();
            seen = {seen.transform, version, at.x, at.z};
        }
        const auto index = static_cast<std::uint32_t>(i);
        // A thing at no finite place could not be sorted; it is looked at with the movers.
        if (thing->staticInWorld() && std::isfinite(seen.x))
            still_.push_back({seen.x, seen.z, index});
        else if (thing->enabled() && thing->object().activeInHierarchy())
            moving_.push_back(index);
    }
    std::sort(still_.begin(), still_.end(),
              [](const Still& a, const Still& b) { return a.x < b.x || (a.x == b.x && a.index < b.index); });
    placedAt_ = engine.physics().staticsEpoch();
    placed_ = true;
}

platform::SceneObject* GreedySteering::nearestProp(platform::Engine& engine, const game::slimeCharacter& player) const {
    if (!placed_ || placedAt_ != engine.physics().staticsEpoch()) place(engine);
    const platform::Vec3 me = player.transform().position();
    // The nearest swallowable thing, ties to the earlier thing in the list, as a walk through
    // the whole list in order would choose: things are met in another order here, so a tie is
    // settled by the index. The square root only grows with its argument, so a thing whose
    // squared distance is above the best one's cannot be nearer, and a later one cannot tie.
    float best = std::numeric_limits<float>::max();
    float bestSquared = std::numeric_limits<float>::infinity();
    std::size_t bestIndex = things_.size();
    auto consider = [&](std::size_t i, float x, float z) {
        const platform::Vec2 offset(x - me.x, z - me.z);
        const float squared = glm::dot(offset, offset);
        if (squared > bestSquared && i > bestIndex) return;
        const float d = glm::length(offset);
        if (!(d < best || (d == best && i < bestIndex))) return;
        auto* thing = things_[i].get();
        if (!thing || !inSquare(x, z) || !swallowable(*thing, player)) return;
        best = d;
        bestSquared = squared;
        bestIndex = i;
    };
    for (std::uint32_t i : moving_) {
        if (!things_[i].get()) continue;
        Seen& seen = seen_[i];
        const std::uint64_t version = seen.transform->version();
        if (seen.version != version) {
            const platform::Vec3 at = seen.transform->position();
            seen = {seen.transform, version, at.x, at.z};
        }
        consider(i, seen.x, seen.z);
    }
    // Outwards from the slime across x; a thing farther across than the best distance is
    // farther away, and so is every thing beyond it.
    auto beyond = [&](float x) {
        const float across = x - me.x;
        return std::sqrt(across * across) > best;
    };
    const auto start =
        std::lower_bound(still_.begin(), still_.end(), me.x, [](const Still& s, float x) { return s.x < x; });
    for (auto it = start; it != still_.end() && !beyond(it->x); ++it) consider(it->index, it->x, it->z);
    for (auto it = start; it != still_.begin();) {
        --it;
        if (beyond(it->x)) break;
        consider(it->index, it->x, it->z);
    }
    return bestIndex < things_.size() ? &things_[bestIndex].get()->object() : nullptr;
}

platform::Vec2 GreedySteering::Stick(platform::Engine& engine, const game::slimeCharacter& player) {
    if (!collected_) collect(engine);
    // A Versus round keeps the slime inside its square: what lies beyond is out of reach.
    const bool versus = game::GameMode::i && game::GameMode::i->_playingMode == game::GameMode::PlayingModes::VS;
    square_ = versus ? game::ContentOf(engine).city.VersusHalfSize(player.sceneIndex)
                     : std::numeric_limits<float>::infinity();
    const platform::Vec3 me = player.transform().position();
    const double now = engine.time().time;
    auto* current = target_.get();
    bool keep = false;
    if (auto* rival = current ? current->GetComponent<game::slimeCharacter>() : nullptr)
        keep = rival->object().activeInHierarchy() && player.WouldEat(*rival);
    else if (auto* box = current ? current->GetComponent<platform::BoxCollider>() : nullptr)
        keep = swallowable(*box, player);
    if (!keep || now >= retargetAt_) {
        platform::SceneObject* next = huntRivals_ ? nearestRival(player) : nullptr;
        target_ = next ? next : nearestProp(engine, player);
        retargetAt_ = now + kRetargetSeconds;
    }
    auto* target = target_.get();
    platform::Vec2 d(0);
    if (auto* danger = huntRivals_ ? nearestDanger(player) : nullptr) {
        // A hunter keeps out of the way of slimes that would eat it.
        // Away from it, and towards the middle of the city so that a wall does not pin it.
        const platform::Vec3 at = danger->transform().position();
        d = platform::Vec2(me.x - at.x, me.z - at.z);
        if (glm::length(d) > 1e-3f) d = glm::normalize(d);
        const platform::Vec2 home(-me.x, -me.z);
        if (glm::length(home) > 1e-3f) d += 0.7f * glm::normalize(home);
        // Against the edge of the square, slide along it rather than push into it.
        constexpr float kEdge = 1.f;
        if (std::fabs(me.x) >= square_ - kEdge && d.x * me.x > 0) d.x = 0;
        if (std::fabs(me.z) >= square_ - kEdge && d.y * me.z > 0) d.y = 0;
    } else {
        if (!target) return {0, 0};
        // A rival beyond the edge is met at the nearest point of the square.
        const platform::Vec3 at = target->transform().position();
        const float x = std::clamp(at.x, -square_, square_), z = std::clamp(at.z, -square_, square_);
        d = platform::Vec2(x - me.x, z - me.z);
    }
    if (glm::length(d) < 1e-3f) return {0, 0};
    d = glm::normalize(d);
    // The stick is read relative to the camera's heading; turn the world direction back.
    float heading = 0;
    if (auto* camera = platform::Camera::main(engine)) {
        const platform::Vec3 f = camera->transform().forward();
        heading = std::atan2(f.x, f.z);
    }
    const float c = std::cos(heading), s = std::sin(heading);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

int GreedySteering::SwallowableOnScreen(platform::Engine& engine, const game::slimeCharacter& player) {
    if (!collected_) collect(engine);
    auto* camera = platform::Camera::main(engine);
    if (!camera) return 0;
    int n = 0;
    for (const auto& ref : things_) {
        auto* thing = ref.get();
        if (!thing || !swallowable(*thing, player)) continue;
        const platform::Vec3 v = camera->WorldToViewportPoint(thing->transform().position());
        if (v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) ++n;
    }
    return n;
}

}  // namespace app
