#pragma once
// A star rating of 1, 2 or 3 sprites in a medal colour: the player's own rating, or a random
// one when it hangs under a rival slime.
#include "platform/Engine.h"

namespace game {

class stars : public platform::Behaviour {
    PLATFORM_CLASS(stars)
public:
    // How rivals are rated: each of 1, 2 and 3 six times. The draw takes indices 0 to 16,
    // so the last entry is never picked.
    static constexpr int kRivalRatings[18] = {1, 2, 3, 3, 2, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 2, 3};

    // Groups that show one, two and three star sprites.
    platform::Ref<platform::SceneObject> Star1, Star2, Star3;
    platform::Color Bronze = platform::Color::Hex(0xcd7f32);
    platform::Color Silver = platform::Color::Hex(0xc9d3df);
    platform::Color Gold = platform::Color::Hex(0xffd23f);

    void OnStart() override;
    // Tints the sprites of the children of g with the chosen colour.
    void setStarColor(platform::SceneObject& g);

    int rating() const { return star; }
    platform::Color colour() const { return c; }

private:
    platform::Sequence enableStar();
    bool underRival() const;

    int star = 0;
    platform::Color c = platform::Color::White();
};

}  // namespace game
