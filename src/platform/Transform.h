#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// World matrices are cached and recomputed only after the object or one of its ancestors
// moved, because thousands of static objects are queried every physics step.
#include <cstdint>

#include "platform/Math.h"

namespace platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(EulerDegrees(degrees)); }

    Vec3 position() const {
        if (!(stale_ & kMatrixStale)) return Vec3(world_[3]);
        if (!(stale_ & kPositionStale)) return worldPosition_;
        return refreshPosition();
    }
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setEulerAngles(const Vec3& degrees) { setRotation(EulerDegrees(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void Translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns the object so that its forward axis points at the target.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    // What one object's last LookAt worked out, for a caller that turns it every frame: a
    // walker sees the same bits of direction to its marker most frames, and the same bits in
    // give the same turn out.
    struct LookAtMemo {
        Vec3 direction{0, 0, 0};  // target minus position, as it came
        Vec3 up{0, 0, 0};
        bool valid = false;
        bool tooClose = false;   // the direction was too short to turn by
        Quat world{1, 0, 0, 0};  // the turn in world space
        // The local rotation that turn gave, as a root or under a parent turned by
        // parentRotation.
        enum class Local : std::uint8_t { Unknown, AsRoot, UnderParent } localFor = Local::Unknown;
        Quat parentRotation{1, 0, 0, 0};
        Quat local{1, 0, 0, 0};
    };
    // The same as LookAt(worldTarget, worldUp), reusing whatever part of the memo's answer
    // still holds. The memo only answers for the very inputs it saw, so any memo is right;
    // one kept per object is what makes it pay.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp, LookAtMemo& memo);

    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

    // Bumped whenever the world pose changes; lets systems skip objects that did not move.
    std::uint64_t version() const {
        if (stale_ & kFresh) unfresh();
        return version_;
    }

    // For the physics world: how many static colliders sit on this object. While there are
    // any, a change of pose reports the object to the physics world once until it next steps,
    // so a step looks at the statics that moved rather than at every static.
    void watchMoves(int delta) const {
        if (stale_ & kFresh) unfresh();
        movesWatched_ += delta;
    }
    void clearMoveReport() const {
        if (stale_ & kFresh) unfresh();
        moveReported_ = false;
    }

private:
    friend class SceneObject;
    void markDirty();
    void markChildrenDirty();
    Vec3 computePosition() const;
    Vec3 refreshPosition() const;
    void unfresh() const;

    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // Which cached answers are out of date; a move marks them all at once, with one store,
    // because a move of a slime reaches every one of its many descendants.
    enum : std::uint8_t { kMatrixStale = 1, kInverseStale = 2, kPositionStale = 4, kRotationStale = 8, kAllStale = 15 };
    // Set by a move on the object and on all below it, cleared (here and up the chain) by the
    // first look at any of their cached answers, versions or move reports. While it is set a
    // further move has nothing to do: everything below is already stale, already reported,
    // and nobody has seen a version that would need bumping again. A slime turned right after
    // it is placed, or grown and then placed, so walks its many descendants once, not twice.
    // The one answer filled in without a look, the position setPosition leaves, is marked stale
    // again by such a move.
    static constexpr std::uint8_t kFresh = 16;
    mutable std::uint8_t stale_ = kAllStale;
    mutable Mat4 world_{1.f};
    // Walkers ask where they and their markers are several times a frame between moves, and
    // only the translation column is wanted; it is kept apart so that those questions do not
    // build the whole matrix. It holds the very bits the matrix would.
    mutable Vec3 worldPosition_{0, 0, 0};
    // The product of the rotations up the parent chain, for children turned in world space.
    mutable Quat worldRotation_{1, 0, 0, 0};
    // Children placed in world space ask their parent for this every move; parents rarely move.
    mutable Mat4 inverseWorld_{1.f};
    // Whether the world matrix is plain (see setPosition), worked out with its inverse.
    mutable bool plainWorld_ = true;
    std::uint64_t version_ = 1;
    // Bookkeeping for the physics world, not part of the pose.
    mutable int movesWatched_ = 0;
    mutable bool moveReported_ = false;
};

}  // namespace platform
