#pragma once
// A label that sits at a point in the 3D world (a name tag over a character) and is drawn on
// screen through the main camera at a fixed size. Hidden while the point is behind the camera.
#include <string>

#include "platform/ActiveList.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/TextStyle.h"

namespace platform {

class WorldText : public Component {
    PLATFORM_CLASS(WorldText)
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36;  // reference units on screen
    bool bold = true;
    bool outline = true;
    Color outlineColor = Color(0, 0, 0, 0.85f);
    // A rounded plate drawn behind the text and sized to it (no plate while fully clear), so
    // a tag reads over any ground without covering more of the screen than its words.
    Color plateColor = Color(0, 0, 0, 0);
    float platePadding = 10;  // reference units around the text
    // Offset from the object's world position, in world units.
    Vec3 offset{0, 0, 0};

    Vec3 worldPosition() const;

    ~WorldText() override;

protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::size_t activeSlot_ = ActiveList<WorldText>::npos;
};

}  // namespace platform
