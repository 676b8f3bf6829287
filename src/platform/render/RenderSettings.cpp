#include "platform/render/RenderSettings.h"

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

RenderSettings* RenderSettings::Current() {
    if (!Engine::Exists()) return nullptr;
    return Engine::Get().FindObjectOfType<RenderSettings>();
}

}  // namespace platform
