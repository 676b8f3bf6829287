/*
 * Prepares a walker and its look-ahead marker at start, then turns the walker towards the marker
 * on every update. The order in OnStart matters: the walker's start share is settled first, the
 * marker copies it with a small lead, and a speed boost is added to both last. Being swallowed
 * removes the marker and switches off the follower and animator, which ends both the walk and the
 * turning.
 */
#include "arena/MyNpc.h"

#include <array>

#include "platform/ClassInfo.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"

namespace game {

namespace {
// Which side of the path a walker keeps to; the last entry is never drawn.
constexpr std::array<float, 8> kSideSigns{1, -1, 1, -1, 1, -1, -1, 1};
}  // namespace

const platform::ClassInfo& MyNpc::StaticClass() {
    using C = MyNpc;
    static const platform::ClassInfo info = platform::ClassBuilder<C>("MyNpc", &platform::Behaviour::StaticClass())
                                                .Field("thisFollower", &C::thisFollower)
                                                .Field("LookAtFollower", &C::LookAtFollower)
                                                .Field("RandomStartPos", &C::RandomStartPos)
                                                .Field("Xoffset", &C::Xoffset)
                                                .Field("isPeople", &C::isPeople)
                                                .Field("buildIndex", &C::buildIndex)
                                                .Field("TolookAt", &C::TolookAt)
                                                .Build();
    return info;
}

void MyNpc::OnStart() {
    buildIndex = engine().scenes().activeBuildIndex();
    thisFollower = object().GetComponent<platform::PathFollower>();
    auto* follower = thisFollower.get();

    // Without a template there is no marker, and OnUpdate then leaves the walker's rotation alone.
    if (TolookAtTemplate) {
        const platform::Vec3 at = transform().position();
        TolookAt = &engine().Instantiate(TolookAtTemplate, at, platform::Quat(1, 0, 0, 0));
        LookAtFollower = TolookAt->GetComponent<platform::PathFollower>();
    }
    // Cars on the big map cover long paths, so their marker sits closer in share.
    const float ahead = (!isPeople && buildIndex == 2) ? 0.001f : 0.01f;

    if (follower) {
        // A random start is at most 0.8 and needs no cap. An authored 0.98 becomes 0.95, which
        // puts a pedestrian's marker at 0.96.
        if (RandomStartPos)
            follower->setStartPosition(engine().random().Range(0.f, 0.8f));
        else if (follower->startPosition() > kLatestStart)
            follower->setStartPosition(kLatestStart);
    }
    auto* marker = LookAtFollower.get();
    if (follower && marker) {
        // Path, speed and wrap mode must match the walker's, or the lead set below would not last.
        marker->path = follower->path;
        marker->followSpeed = follower->followSpeed;
        marker->wrap = follower->wrap;
        marker->setStartPosition(follower->startPosition() + ahead);
    }
    if (follower && Xoffset > 0) {
        // The draw gives 0 to 6; three of those entries are 1 and four are -1, so the negative
        // side comes up slightly more often. The marker is not given this offset.
        const float side = kSideSigns[static_cast<std::size_t>(engine().random().Range(0, 7))];
        follower->motionOffset = platform::Vec2(side * Xoffset, 0);
    }
    // A collider that is already there keeps its own trigger setting.
    if (!object().GetComponent<platform::BoxCollider>())
        object().AddComponent<platform::BoxCollider>()->setIsTrigger(true);
    // The marker copied the speed before this boost, so both get it: 5 becomes 9 for each, while
    // 4.9 stays as it is.
    if (follower && follower->followSpeed >= kFastSpeed) {
        follower->followSpeed += kFastBoost;
        if (marker) marker->followSpeed += kFastBoost;
    }
}

void MyNpc::OnUpdate() {
    auto* marker = TolookAt.get();
    if (!marker) return;
    const platform::Vec3 target = marker->transform().position();
    const platform::Vec3 me = transform().position();
    // Height is left out so that the walker stays upright on slopes. When the marker is straight
    // above or below, no direction remains and the old facing is kept.
    const platform::Vec3 flat(target.x - me.x, 0, target.z - me.z);
    if (glm::length(flat) > 1e-4f)
        transform().LookAt(platform::Vec3(target.x, me.y, target.z), platform::Vec3(0, 1, 0), facing_);
}

void MyNpc::GotSwallowed() {
    // The marker has no other use; it goes rather than walk on alone for the rest of the round.
    if (auto* marker = TolookAt.get()) engine().Destroy(marker);
    // With the marker cleared, OnUpdate returns early and the last facing stays.
    TolookAt = nullptr;
    if (auto* follower = thisFollower.get()) follower->setEnabled(false);
    if (auto* animator = object().GetComponent<platform::Animator>()) animator->setEnabled(false);
}

}  // namespace game
