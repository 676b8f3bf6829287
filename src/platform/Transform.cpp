#include "platform/Transform.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace platform {

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::markDirty() {
    // A position filled in by setPosition since the last move must go stale again.
    if (stale_ & kFresh) {
        stale_ |= kAllStale;
        return;
    }
    stale_ = kAllStale | kFresh;
    ++version_;
    if (movesWatched_ > 0 && !moveReported_) {
        moveReported_ = true;
        owner_.engine().physics().StaticMoved(owner_);
    }
    if (!owner_.children().empty()) markChildrenDirty();
}

void Transform::unfresh() const {
    // A fresh object's ancestors may be fresh too (nothing below them was looked at); the
    // first one that is not ends the climb, since nothing above it can be.
    for (const Transform* t = this; t && (t->stale_ & kFresh);) {
        t->stale_ &= static_cast<std::uint8_t>(~kFresh);
        const SceneObject* parent = t->owner_.parent();
        t = parent ? &parent->transform() : nullptr;
    }
}

// Apart from markDirty so that a move of an object without children, the common case, does
// not pay for the walk's set-up.
[[gnu::noinline]] void Transform::markChildrenDirty() {
    for (const auto& child : owner_.children()) child->transform().markDirty();
}

namespace {
// Every walker's matrix is rebuilt each physics step. The products below are glm's own, done
// four lanes at a time: each lane makes the same float operations in the same order as glm's
// column sums, so the matrices come out the same to the bit, in a third of the instructions.
using Lanes = float __attribute__((vector_size(16)));
struct Columns {
    Lanes c[4];
};

static_assert(sizeof(Mat4) == sizeof(Columns), "a matrix is four columns of four floats");

Lanes Splat(float f) { return Lanes{f, f, f, f}; }

Columns Load(const Mat4& m) {
    Columns out;
    std::memcpy(out.c, &m, sizeof out.c);
    return out;
}

// a * b, as glm sums each column: ((a0 * b0 + a1 * b1) + a2 * b2) + a3 * b3.
Columns Multiply(const Columns& a, const Columns& b) {
    Columns out;
    for (int j = 0; j < 4; ++j)
        out.c[j] = ((a.c[0] * Splat(b.c[j][0]) + a.c[1] * Splat(b.c[j][1])) + a.c[2] * Splat(b.c[j][2])) +
                   a.c[3] * Splat(b.c[j][3]);
    return out;
}

// translate(identity, p) * mat4_cast(q) * scale(identity, s), with the same operations.
Columns LocalMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    const Columns translate{{e0, e1, e2, ((e0 * Splat(p.x) + e1 * Splat(p.y)) + e2 * Splat(p.z)) + e3}};
    const Columns rotate = Load(glm::mat4_cast(q));
    const Columns scale{{e0 * Splat(s.x), e1 * Splat(s.y), e2 * Splat(s.z), e3}};
    return Multiply(Multiply(translate, rotate), scale);
}
}  // namespace

namespace {
// x - x is +0 for every finite x and NaN for an infinity or a NaN, so one compare tells
// whether all are finite.
bool Finite(float a, float b, float c) { return ((a - a) + (b - b)) + (c - c) == 0.f; }

// The same for up to eight numbers, four lanes at a time.
bool Finite(const Lanes& x, const Lanes& y) {
    const Lanes zeros = (x - x) + (y - y);
    return (zeros[0] + zeros[1]) + (zeros[2] + zeros[3]) == 0.f;
}
Lanes LanesOf(const Quat& q) {
    static_assert(sizeof(Quat) == sizeof(Lanes), "a turn is four floats");
    Lanes out;
    std::memcpy(&out, &q, sizeof out);
    return out;
}
Lanes LanesOf(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0.f}; }

// Whether the first three rows of a matrix are those of the identity, zeros of either sign
// allowed: a parent that neither moves, turns nor scales what is below it.
bool Plain(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            if (m[c][r] != (c == r ? 1.f : 0.f)) return false;
    return true;
}
}  // namespace

const Mat4& Transform::localToWorld() const {
    if (stale_ & kMatrixStale) {
        if (stale_ & kFresh) unfresh();
        Columns world = LocalMatrix(localPosition_, localRotation_, localScale_);
        if (const SceneObject* parent = owner_.parent())
            world = Multiply(Load(parent->transform().localToWorld()), world);
        std::memcpy(&world_, world.c, sizeof world.c);
        stale_ &= ~kMatrixStale;
    }
    return world_;
}

const Mat4& Transform::worldToLocal() const {
    const Mat4& world = localToWorld();
    if (stale_ & kInverseStale) {
        inverseWorld_ = glm::inverse(world);
        plainWorld_ = Plain(world);
        stale_ &= ~kInverseStale;
    }
    return inverseWorld_;
}

// The translation column of localToWorld(), by the same float operations in the same order, so
// the answer is the same to the bit. In the local matrix the rotation and scale columns only
// add signed zeros to the translation, which turns a -0 into +0 and leaves the rest; a parent's
// matrix then multiplies (local translation, 1) summing its columns left to right, as the
// matrix product does. A pose that is not finite spreads NaNs through the other columns, so
// that case, and any result that is not finite, is read from the full matrix instead. Only
// refreshPosition() calls it, so it is built into that one.
inline Vec3 Transform::computePosition() const {
    const Vec3& p = localPosition_;
    const Quat& q = localRotation_;
    if (!Finite(p.x, p.y, p.z) || !Finite(q.w, q.x, q.y) || !Finite(q.z, 0.f, 0.f)) return Vec3(localToWorld()[3]);
    const Vec3 local(p.x + 0.f, p.y + 0.f, p.z + 0.f);
    const SceneObject* parent = owner_.parent();
    if (!parent) return local;
    const Transform& above = parent->transform();
    const Columns m = Load((above.stale_ & kMatrixStale) ? above.localToWorld() : above.world_);
    const Lanes world = ((m.c[0] * Splat(local.x) + m.c[1] * Splat(local.y)) + m.c[2] * Splat(local.z)) + m.c[3];
    if (!Finite(world[0], world[1], world[2])) return Vec3(localToWorld()[3]);
    return Vec3(world[0], world[1], world[2]);
}

Vec3 Transform::refreshPosition() const {
    if (stale_ & kFresh) unfresh();
    worldPosition_ = computePosition();
    stale_ &= ~kPositionStale;
    return worldPosition_;
}

Quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return localRotation_;
    if (stale_ & kRotationStale) {
        if (stale_ & kFresh) unfresh();
        Quat q = localRotation_;
        for (const SceneObject* p = parent; p; p = p->parent()) q = p->transform().localRotation_ * q;
        worldRotation_ = q;
        stale_ &= ~kRotationStale;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

void Transform::setPosition(const Vec3& world) {
    Vec3 local = world;
    bool plain = true;
    if (const SceneObject* p = owner_.parent()) {
        const Transform& above = p->transform();
        // Parents of walkers never move, so their inverse is nearly always at hand.
        if (above.stale_ & (kMatrixStale | kInverseStale)) above.worldToLocal();
        local = Vec3(above.inverseWorld_ * Vec4(world, 1));
        plain = above.plainWorld_;
    }
    setLocalPosition(local);
    // Walkers are placed and then asked where they are. Under a plain parent (or none), the
    // parent's product only adds signed zeros to each coordinate, so what refreshPosition would
    // work out is the local position with -0 made +0; a pose that is not finite is left to it.
    if (plain && Finite(LanesOf(local), LanesOf(localRotation_))) {
        worldPosition_ = Vec3(local.x + 0.f, local.y + 0.f, local.z + 0.f);
        stale_ &= static_cast<std::uint8_t>(~kPositionStale);
    }
}

void Transform::setRotation(const Quat& world) {
    if (const SceneObject* p = owner_.parent())
        setLocalRotation(glm::inverse(p->transform().rotation()) * world);
    else
        setLocalRotation(world);
}

namespace {
// The turn that points +Z along dir, or nothing for a direction too short to tell.
bool LookRotation(Vec3 dir, const Vec3& worldUp, Quat& out) {
    if (glm::length(dir) < 1e-6f) return false;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAt looks down -Z; our forward is +Z.
    out = glm::quatLookAtLH(dir, up);
    return true;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Quat turn;
    if (LookRotation(worldTarget - position(), worldUp, turn)) setRotation(turn);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp, LookAtMemo& memo) {
    using Local = LookAtMemo::Local;
    const Vec3 dir = worldTarget - position();
    if (!memo.valid || !SameBits(memo.direction, dir) || !SameBits(memo.up, worldUp)) {
        memo.direction = dir;
        memo.up = worldUp;
        memo.tooClose = !LookRotation(dir, worldUp, memo.world);
        memo.valid = true;
        memo.localFor = Local::Unknown;
    }
    if (memo.tooClose) return;
    // What setRotation(memo.world) stores, with the parent asked at the same point.
    if (const SceneObject* p = owner_.parent()) {
        const Quat parentRotation = p->transform().rotation();
        if (memo.localFor != Local::UnderParent || !SameBits(memo.parentRotation, parentRotation)) {
            memo.localFor = Local::UnderParent;
            memo.parentRotation = parentRotation;
            memo.local = glm::normalize(glm::inverse(parentRotation) * memo.world);
        }
    } else if (memo.localFor != Local::AsRoot) {
        memo.localFor = Local::AsRoot;
        memo.local = glm::normalize(memo.world);
    }
    // A turn leaves the object where it stands, so a position already worked out still holds
    // (the physics step asks for it next); a turn that is not finite would spoil the matrix the
    // position is then read from, so either side of one it is worked out again.
    const bool keepPosition = !(stale_ & kPositionStale) && Finite(LanesOf(localRotation_), LanesOf(memo.local));
    localRotation_ = memo.local;
    markDirty();
    if (keepPosition) stale_ &= static_cast<std::uint8_t>(~kPositionStale);
}

}  // namespace platform
