#pragma once
// The star bar: progression points fill a bar, each full bar earns a star, three stars make a
// medal tier (bronze, silver, gold). All state lives in saved progress and is re-read by
// every UpdateStar(); the behaviour keeps only the tier colour between calls.
#include "platform/Engine.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

namespace game {

class StarSystem : public platform::Behaviour {
    PLATFORM_CLASS(StarSystem)
public:
    // The bar's fill tween, so a new fill can finish the one still running first.
    static constexpr int kFillTweenId = 23;

    platform::Ref<platform::Image> Star1, Star2, Star3;
    int MaxPoints = 100;  // the points one star costs; above 0
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Text> valueText;
    int manualVal = 0;  // the step of the development key (content)
    platform::Color EnabledColor = platform::Color::Hex(0xcd7f32);
    platform::Color DisableColor = platform::Color(0.45f, 0.45f, 0.5f, 1.f);
    platform::Color Gold = platform::Color::Hex(0xffd23f);
    platform::Color Bronze = platform::Color::Hex(0xcd7f32);
    platform::Color Silver = platform::Color::Hex(0xc9d3df);

    void OnStart() override;
    void OnUpdate() override;

    // Reads the saved state, animates the bar to the points and colours the stars.
    void UpdateStar();
    // The end of the bar animation: a full bar turns into one star.
    void SliderTweeningComplete();
    // A completed tier: the next one starts at its first star.
    void resetProgress();

    int enabledStar() const { return EnabledStar; }
    int points() const { return progressionPoints; }

private:
    // Shows and colours the stars for EnabledStar, and stores how many are coloured.
    void colourStars();
    void writeValue(int value);

    int EnabledStar = 0;
    int progressionPoints = 0;
};

}  // namespace game
