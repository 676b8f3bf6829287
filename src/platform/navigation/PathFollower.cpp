/*
 * Carries its object along a Path. OnUpdate advances distance_ by speed, travel sense and frame
 * time, applies the wrap rule, and place turns the distance into a position and a facing; SetShare
 * and setStartPosition reach place by a share of the length instead. leg_ keeps the current
 * segment and the offsets made from it, so frames spent inside one segment need no search.
 */
#include "platform/navigation/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {

const ClassInfo& PathFollower::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<PathFollower>("PathFollower", &Behaviour::StaticClass())
            .Field("followSpeed", &PathFollower::followSpeed)
            .Field("motionOffset", &PathFollower::motionOffset)
            .Field("wrap", &PathFollower::wrap)
            .Computed("startPosition", [](const PathFollower& f) { return f.startPosition(); })
            .Computed("share", [](const PathFollower& f) { return f.share(); })
            .Build();
    return info;
}

float PathFollower::share() const {
    const float length = path ? path->length() : 0.f;
    return length > 0 ? std::clamp(distance_ / length, 0.f, 1.f) : 0.f;
}

// A share that is not finite counts as 0, since clamp would let NaN through.
void PathFollower::SetShare(float s) {
    const float length = path ? path->length() : 0.f;
    distance_ = std::clamp(std::isfinite(s) ? s : 0.f, 0.f, 1.f) * length;
    place();
}

void PathFollower::setStartPosition(float s) {
    startPosition_ = std::clamp(std::isfinite(s) ? s : 0.f, 0.f, 1.f);
    SetShare(startPosition_);
}

// A start position set before the path came out as distance 0; here it is applied to the real
// length.
void PathFollower::OnStart() { SetShare(startPosition_); }

void PathFollower::OnUpdate() {
    if (!path || path->length() <= 0) return;
    const float length = path->length();
    const float dt = engine().time().deltaTime;
    float d = distance_ + followSpeed * direction_ * dt;
    switch (wrap) {
        case Wrap::Loop:
            // Inside the path the remainder is d itself, to the bit.
            if (!(d >= 0 && d < length)) d = std::fmod(d, length);
            // fmod keeps the sign: on a length of 10, 23 becomes 3, while -3 stays -3 and is
            // raised to 7 here.
            if (d < 0) d += length;
            break;
        case Wrap::PingPong:
            // Turn back at either end, keeping the distance travelled past it.
            if (d > length) {
                // On a length of 10, 12 turns back to 8; a step past 20 ends at 0.
                d = std::max(0.f, 2 * length - d);
                direction_ = -direction_;
            } else if (d < 0) {
                d = std::min(length, -d);
                direction_ = -direction_;
            }
            break;
        case Wrap::Stop: d = std::clamp(d, 0.f, length); break;
    }
    distance_ = d;
    place();
}

// Built into each caller: every follower runs it every frame.
[[gnu::always_inline]] inline void PathFollower::place() {
    if (!path || path->points().empty()) return;
    const float d = distance_;
    Leg& leg = leg_;
    Vec3 point;
    // The range is half open, so the very end goes through Locate, and the empty range of a
    // one-point path never reaches the division.
    if (leg.path == path && leg.at.start <= d && d < leg.at.end) {
        // Still on the same segment: what Locate and PointAt would work out, step for step.
        point = leg.at.from + leg.at.delta * ((d - leg.at.start) / leg.at.span);
    } else {
        const Path::Spot spot = path->Locate(d, leg.segment);
        point = path->PointAt(spot);
        if (leg.path != path || leg.segment != spot.segment) {
            leg.path = path;
            leg.segment = spot.segment;
            leg.at = path->SegmentOf(spot.segment);
            leg.offsetsMade = false;
        }
    }
    const bool backwards = direction_ < 0;
    if (!leg.offsetsMade || leg.backwards != backwards ||
        std::memcmp(&leg.offset, &motionOffset, sizeof motionOffset) != 0) {
        Vec3 forward = leg.at.direction;
        Vec3 right = leg.at.side;
        if (backwards) {
            forward = -forward;
            // SideOf is asked again rather than the side negated: straight up or down it gives +x
            // for both directions.
            right = Path::SideOf(forward);
        }
        const Vec3 up(0, 1, 0);
        leg.forward = forward;
        leg.sideways = right * motionOffset.x;
        leg.lift = up * motionOffset.y;
        leg.offset = motionOffset;
        leg.backwards = backwards;
        leg.offsetsMade = true;
    }
    const Vec3 position = point + leg.sideways + leg.lift;
    Transform& t = transform();
    t.setPosition(position);
    if (faceDirection) t.LookAt(position + leg.forward);
}

}  // namespace platform
