#pragma once
// A camera looking along its object's forward axis (+z local), x to the right, y up.
//
// Screen points are in pixels of the current screen, origin at the bottom-left, and their z
// is the distance in front of the camera along its forward axis (negative behind it).
// Viewport points are the same with x and y from 0 to 1. The screen size is process-wide:
// the window sets it to its size; headless runs keep the 1080 x 1920 reference portrait.
#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ActiveList.h"

namespace platform {

class Engine;

class Camera : public Component {
    PLATFORM_CLASS(Camera)
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor = Color::Hex(0x8fd3ff);

    // The main camera: the first active camera tagged "MainCamera", or else the first active
    // camera; null when there is none.
    static Camera* main(const Engine& engine);

    // The screen this camera draws to: the engine's screen size, in window units.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // View matrix (OpenGL view space: the camera looks down -z) and projection to clip space.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // z is the distance in front of the camera at which to place the point.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    // A ray from the near plane through the point, for picking.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;


protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    // tan(fieldOfView / 2), kept with the angle it came from: edge arrows and crowns project
    // points many times a frame while the angle stays put.
    float tanHalfFov() const;
    std::size_t activeSlot_ = ActiveList<Camera>::npos;
    mutable bool tanKnown_ = false;
    mutable float tanFor_ = 0, tanHalf_ = 0;
    // The camera's right, up and forward axes, kept with the rotation they came from.
    struct Axes {
        Vec3 right, up, forward;
    };
    const Axes& axesFor(const Quat& rotation) const;
    mutable bool axesKnown_ = false;
    mutable Quat axesFor_{1, 0, 0, 0};
    mutable Axes axes_{};
};

}  // namespace platform
