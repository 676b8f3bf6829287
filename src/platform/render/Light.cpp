/*
 * Registers a light's public fields by name and keeps the light in its active list while it is
 * active and enabled. activeSlot_ is the shared state: joining, leaving and destruction all hand
 * it to the list.
 */
#include "platform/render/Light.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

#include "platform/SceneObject.h"

namespace platform {

const ClassInfo& Light::StaticClass() {
    static const ClassInfo info = ClassBuilder<Light>("Light", &Component::StaticClass())
                                      .Field("type", &Light::type)
                                      .Field("color", &Light::color)
                                      .Field("intensity", &Light::intensity)
                                      .Field("range", &Light::range)
                                      .Build();
    return info;
}

Light::~Light() {
    // A light destroyed while still listed must leave first, or the list would keep a dangling
    // pointer. npos means it holds no slot.
    if (activeSlot_ != ActiveList<Light>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}

}  // namespace platform
