/*
 * Registers a scene-surroundings component's settings for access by name and keeps the component
 * in its engine's active list while it is active and enabled, the list that Current searches for
 * the settings to use.
 */
#include "platform/render/RenderSettings.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

const ClassInfo& RenderSettings::StaticClass() {
    static const ClassInfo info = ClassBuilder<RenderSettings>("RenderSettings", &Component::StaticClass())
                                      .Field("skyTop", &RenderSettings::skyTop)
                                      .Field("skyHorizon", &RenderSettings::skyHorizon)
                                      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
                                      .Field("fogStart", &RenderSettings::fogStart)
                                      .Field("fogEnd", &RenderSettings::fogEnd)
                                      .Field("drawGround", &RenderSettings::drawGround)
                                      .Field("groundColor", &RenderSettings::groundColor)
                                      .Field("nightAmount", &RenderSettings::nightAmount)
                                      .Build();
    return info;
}

RenderSettings::~RenderSettings() {
    // A slot other than npos means the list still holds this object, so it must leave before its
    // memory goes, or the list would keep a dangling pointer.
    if (activeSlot_ != ActiveList<RenderSettings>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void RenderSettings::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}


RenderSettings* RenderSettings::Current(const Engine& engine) {
    // A component waiting to be destroyed can still be listed, so it is passed over: with two
    // listed and the first pending, the second is returned.
    for (RenderSettings* settings : engine.Active<RenderSettings>())
        if (!settings->destroyPending()) return settings;
    return nullptr;
}

}  // namespace platform
