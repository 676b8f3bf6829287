#include "platform/render/Light.h"

#include "platform/SceneObject.h"

namespace platform {

ActiveList<Light> Light::active_;

const ClassInfo& Light::StaticClass() {
    static const ClassInfo info = ClassBuilder<Light>("Light", &Component::StaticClass())
                                      .Field("type", &Light::type)
                                      .Field("color", &Light::color)
                                      .Field("intensity", &Light::intensity)
                                      .Field("range", &Light::range)
                                      .Build();
    return info;
}

Light::~Light() { active_.Remove(this, activeSlot_); }

Vec3 Light::direction() const { return transform().forward(); }

void Light::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        active_.Add(this, activeSlot_);
    else
        active_.Remove(this, activeSlot_);
}

}  // namespace platform
