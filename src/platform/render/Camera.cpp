/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and picks the scene's main camera. The real conversions are world to viewport and
 * back; the screen and ray methods wrap them, scaling by the engine's screen size. Both directions
 * share a cached half-angle tangent, and the world-to-viewport path also caches the rotated axes.
 * These caches are mutable, so even const calls write to the camera.
 */
#include "platform/render/Camera.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace platform {

const ClassInfo& Camera::StaticClass() {
    static const ClassInfo info = ClassBuilder<Camera>("Camera", &Component::StaticClass())
                                      .Field("fieldOfView", &Camera::fieldOfView)
                                      .Field("nearClipPlane", &Camera::nearClipPlane)
                                      .Field("farClipPlane", &Camera::farClipPlane)
                                      .Field("backgroundColor", &Camera::backgroundColor)
                                      .Build();
    return info;
}

Camera::~Camera() {
    // The slot stays npos until the camera is first registered, so one that was never active skips
    // the list. One still listed must leave it here, or the list would keep a pointer to freed
    // memory.
    if (activeSlot_ != ActiveList<Camera>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void Camera::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}


Camera* Camera::main(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* camera : engine.Active<Camera>()) {
        // A camera awaiting destruction can still be listed, so it may be neither the tagged match
        // nor the fallback.
        if (camera->destroyPending()) continue;
        if (camera->object().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

int Camera::pixelWidth() const { return static_cast<int>(object().engine().screenSize().x); }
int Camera::pixelHeight() const { return static_cast<int>(object().engine().screenSize().y); }

float Camera::aspect() const {
    const Vec2 screen = object().engine().screenSize();
    return screen.x / screen.y;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Quat q = t.rotation();
    const Vec3 right = q * Vec3(1, 0, 0);
    const Vec3 up = q * Vec3(0, 1, 0);
    const Vec3 forward = q * Vec3(0, 0, 1);
    const Vec3 from = t.position();
    // Rows: right, up, -forward; the camera looks down -z of view space as OpenGL expects.
    Mat4 view(1.f);
    // glm indexes by column first, so writing the axes across rows gives the transpose of the
    // camera's rotation, which is its inverse.
    for (int c = 0; c < 3; ++c) {
        view[c][0] = right[c];
        view[c][1] = up[c];
        view[c][2] = -forward[c];
    }
    // Moves the world by minus the camera position, measured along each row's axis. The third row
    // is already negated, so its sign comes out positive: an unrotated camera at z = -10 puts the
    // origin at view z = -10, ten units ahead.
    view[3][0] = -glm::dot(right, from);
    view[3][1] = -glm::dot(up, from);
    view[3][2] = glm::dot(forward, from);
    return view;
}

Mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference.
    // With both set to 0 they become 0.0001 and 0.0011.
    const float nearClip = std::max(nearClipPlane, 1e-4f);
    const float farClip = std::max(farClipPlane, nearClip + 1e-3f);
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

float Camera::tanHalfFov() const {
    // Compared by bits: any change of the angle is worked out afresh.
    if (!tanKnown_ || std::memcmp(&tanFor_, &fieldOfView, sizeof(float)) != 0) {
        tanHalf_ = std::tan(glm::radians(fieldOfView) * 0.5f);
        tanFor_ = fieldOfView;
        tanKnown_ = true;
    }
    return tanHalf_;
}

// The reference points into the cache, so a later call with another rotation changes what it
// shows.
const Camera::Axes& Camera::axesFor(const Quat& rotation) const {
    if (!axesKnown_ || std::memcmp(&axesFor_, &rotation, sizeof rotation) != 0) {
        axes_ = {rotation * Vec3(1, 0, 0), rotation * Vec3(0, 1, 0), rotation * Vec3(0, 0, 1)};
        axesFor_ = rotation;
        axesKnown_ = true;
    }
    return axes_;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Axes& axes = axesFor(t.rotation());
    const Vec3 rel = world - t.position();
    const float x = glm::dot(rel, axes.right);
    const float y = glm::dot(rel, axes.up);
    const float depth = glm::dot(rel, axes.forward);
    const float tanHalf = tanHalfFov();
    // A point in the camera plane has no screen position; keep the numbers finite.
    float w = depth;
    // Keeps the sign of the depth, so points behind the camera come out mirrored; callers tell
    // them apart by the returned z, which is the unclamped depth.
    if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    const float ndcX = x / (w * tanHalf * aspect());
    // Divides by half the view's height at that depth. At 60 degrees the tangent is about 0.577,
    // so a point 10 ahead and 5.77 up gives 1, the top edge.
    const float ndcY = y / (w * tanHalf);
    return {0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, depth};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Transform& t = transform();
    const Quat q = t.rotation();
    const float tanHalf = tanHalfFov();
    const float depth = viewport.z;
    // Undoes the projection: the offset from the centre grows with depth, so a z of 0 gives the
    // camera's own position whatever x and y are.
    const float x = (viewport.x * 2.f - 1.f) * tanHalf * aspect() * depth;
    const float y = (viewport.y * 2.f - 1.f) * tanHalf * depth;
    return t.position() + q * Vec3(x, y, depth);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    const Vec2 screen = object().engine().screenSize();
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    const Vec2 size = object().engine().screenSize();
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    // Two points at the same viewport position, one unit of depth apart, give the direction. The
    // gap is at least 1 long, so normalizing never meets a zero vector. The caller's z is ignored.
    const Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace platform
