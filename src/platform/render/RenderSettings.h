#pragma once
// The look of the scene's surroundings: sky, fog, ambient light and the ground. One per
// scene; the front-end uses the first active one and its own defaults when there is none.
//
// Night comes from the lights: when the suns are dimmed (as a night level does), the sky,
// fog and ambient follow towards their night colours and building windows light up.
#include "platform/ActiveList.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Engine;

class RenderSettings : public Component {
    PLATFORM_CLASS(RenderSettings)
public:
    Color skyTop = Color::Hex(0x4aa8ff);
    Color skyHorizon = Color::Hex(0xcdeeff);
    Color nightSkyTop = Color::Hex(0x0b1030);
    Color nightSkyHorizon = Color::Hex(0x2c3566);
    Color ambientSky = Color::Hex(0xb9d9ff);
    Color ambientGround = Color::Hex(0x8a7f6a);
    float ambientIntensity = 0.55f;
    // Moonlight: the ambient that night fades towards, and how much dimmer it is than by day.
    Color nightAmbientSky = Color(0.62f, 0.68f, 0.95f);
    Color nightAmbientGround = Color(0.38f, 0.36f, 0.45f);
    float nightAmbientDim = 0.2f;
    float fogStart = 60.f;   // metres from the camera where fog begins
    float fogEnd = 220.f;    // where it is complete
    bool drawGround = true;  // an endless ground plane at groundHeight
    Color groundColor = Color::Hex(0x86c96b);
    float groundHeight = 0.f;
    // Total sun intensity regarded as full day; night is judged against it.
    float dayIntensity = 1.f;
    // 0 day, 1 night; negative means judge it from the directional lights.
    float nightAmount = -1.f;

    // The first active settings of the engine, or null.
    static RenderSettings* Current(const Engine& engine);

    ~RenderSettings() override;

protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::size_t activeSlot_ = ActiveList<RenderSettings>::npos;
};

}  // namespace platform
