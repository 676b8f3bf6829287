#pragma once
// Moves its object along a Path at followSpeed world units per second, facing along the path,
// from a start share of the path. At the end it loops back to the start (or turns back, or
// stops). motionOffset holds the object beside the path: x to the right of the direction of
// travel, y up.
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/navigation/Path.h"

namespace platform {

class PathFollower : public Behaviour {
    PLATFORM_CLASS(PathFollower)
public:
    enum class Wrap { Loop, PingPong, Stop };

    // Several followers may share one authored path.
    std::shared_ptr<const Path> path;
    float followSpeed = 1.f;
    Vec2 motionOffset{0, 0};
    Wrap wrap = Wrap::Loop;
    bool faceDirection = true;

    PathFollower() = default;
    PathFollower(std::shared_ptr<const Path> p, float speed, float startShare = 0.f)
        : path(std::move(p)), followSpeed(speed), startPosition_(startShare) {}

    float startPosition() const { return startPosition_; }
    // Setting the start share also puts the follower there.
    void setStartPosition(float share);

    // Where the follower is now, as a share of the path (0 to 1) and as a distance.
    float share() const;
    float distance() const { return distance_; }
    void SetShare(float share);

    void OnStart() override;
    void OnUpdate() override;

private:
    void place();

    float startPosition_ = 0.f;
    float distance_ = 0.f;
    float direction_ = 1.f;  // -1 on the way back in ping-pong
    // The segment it was last placed on, with what placing needs of it worked out once: on a
    // long straight street a follower stays on one segment for hundreds of frames. It keeps
    // the path it was made from, so it never answers for another.
    struct Leg {
        std::shared_ptr<const Path> path;
        std::size_t segment = 0;  // also where to look first when it moves on
        Path::Segment at;
        // Made for this motionOffset and sense of travel: the direction of travel, the
        // sideways step (right of travel times offset x) and the lift (up times offset y).
        bool offsetsMade = false;
        Vec2 offset{0, 0};
        bool backwards = false;
        Vec3 forward{0, 0, 1}, sideways{0}, lift{0};
    };
    Leg leg_;
};

}  // namespace platform
