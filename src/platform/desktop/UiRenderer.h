#pragma once
// Draws the UI over the 3D scene: world-space labels first, then every shown canvas in sort
// order, then the on-screen joystick while it is held. OpenGL 3.3 core; text via TextCache.
//
// Sprites are not image files: each sprite (or raw image texture) name is one of the built-in
// shapes listed in platform/ui/Image.h, drawn by a distance-field shader and tinted by the
// element's colour.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/desktop/Overlay.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class Engine;
class SceneObject;
class Text;
class Graphic;
class InputField;
}  // namespace platform

namespace platform::desktop {

class DesktopInput;
class TextCache;

class UiRenderer : public Overlay {
public:
    UiRenderer();
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(Engine& engine, int width, int height) override;

    // Where the joystick drawing comes from; null draws none.
    void SetJoystickSource(const DesktopInput* input) { input_ = input; }

    // Shape index of a sprite name, as the shader numbers them (unknown names: rounded).
    static int ShapeOf(const std::string& sprite);

private:
    struct Quad;
    bool ensureGl();
    void drawObject(Engine& engine, SceneObject& object, const UiLayout& layout);
    void drawShape(const UiLayout& layout, Vec2 offset, int shape, Color color, Vec4 fill);
    void drawText(const UiLayout& layout, const Text& text, Vec2 offset, Color color, bool caret);
    void drawWorldTexts(Engine& engine);
    void drawJoystick();
    void submit(const Vec2 corners[4], Vec2 pixelSize, int mode, int shape, Color color, Vec4 fill,
                unsigned int texture);

    std::unique_ptr<TextCache> text_;
    const DesktopInput* input_ = nullptr;
    unsigned int program_ = 0, vao_ = 0, vbo_ = 0;
    int locScreen_ = -1, locColor_ = -1, locMode_ = -1, locShape_ = -1, locSize_ = -1, locRadius_ = -1,
        locFill_ = -1, locTex_ = -1;
    bool glFailed_ = false;
    int width_ = 1, height_ = 1;
    float scale_ = 1;  // window units per reference unit
    float density_ = 1;  // framebuffer pixels per window unit (above 1 on dense displays)
    const InputField* focusedField_ = nullptr;
    const Graphic* pressedGraphic_ = nullptr;
};

}  // namespace platform::desktop
