/*
 * Decides once, at start, whether the saved level is a night one, and if so activates the window
 * lights and overwrites the directional ones. On other levels it leaves both lists untouched, so
 * the scene's own lighting is the day look.
 */
#include "round/NightMode.h"

#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/render/Light.h"

namespace game {

const platform::ClassInfo& NightMode::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<NightMode>("NightMode", &platform::Behaviour::StaticClass())
            .Field("windowLights", &NightMode::windowLights)
            .Field("isNightMode", &NightMode::isNightMode)
            .Field("directionalLights", &NightMode::directionalLights)
            .Field("lightColor", &NightMode::lightColor)
            .Field("LightBrightness", &NightMode::LightBrightness)
            .Build();
    return info;
}

void NightMode::OnStart() {
    // The remainder keeps the sign of the index, as the level cycle is defined.
    isNightMode = Read(PrefsOf(engine()), SaveKeys::CurrentLevel) % 3 == 2;
    if (!isNightMode) return;
    for (auto& w : windowLights)
        if (auto* o = w.get()) o->SetActive(true);
    for (auto& l : directionalLights)
        if (auto* light = l.get()) {
            // Replaces the light's own values instead of scaling them, so each listed light ends
            // up with the same intensity and colour however the scene set it.
            light->intensity = LightBrightness;
            light->color = lightColor;
        }
}

}  // namespace game
