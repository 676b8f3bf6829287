#pragma once
// A scene light. Directional lights shine along their object's forward axis (the sun); point
// lights shine from their position up to their range.
#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ActiveList.h"

namespace platform {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
    PLATFORM_CLASS(Light)
public:
    Light() = default;
    explicit Light(LightType type_, Color color_ = Color::White(), float intensity_ = 1.f)
        : type(type_), color(color_), intensity(intensity_) {}
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;  // point lights only

    // Direction the light travels, in world space (its object's forward axis).
    Vec3 direction() const;


protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::size_t activeSlot_ = ActiveList<Light>::npos;
};

}  // namespace platform
