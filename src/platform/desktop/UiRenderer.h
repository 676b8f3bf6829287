#pragma once
// Draws the UI over the 3D scene: world-space labels first, then every shown canvas in sort
// order, then the on-screen joystick while it is held. OpenGL 3.3 core; text via TextCache.
//
// Sprites are not image files: a sprite name is either a picture the game painted into the
// engine's SpriteLibrary, or one of the built-in shapes listed in platform/ui/Image.h, drawn
// by a distance-field shader; either is tinted by the element's colour.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/desktop/Overlay.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class Engine;
class SceneObject;
class Text;
class Graphic;
class InputField;
class Image;
class SpriteLibrary;
class UiEventSystem;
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
    void AddWarmups(ShaderWarmup& warmup) override;

    // Where the joystick drawing comes from; null draws none.
    void SetJoystickSource(const DesktopInput* input) { input_ = input; }

    // Shape index of a sprite name, as the shader numbers them (unknown names: rounded).
    static int ShapeOf(const std::string& sprite);
    // Draw calls of the last frame's UI.
    int drawCalls() const { return drawCalls_; }

private:
    struct Quad;
    bool ensureGl();
    void drawObject(Engine& engine, SceneObject& object, const UiLayout& layout);
    void drawShape(const UiLayout& layout, Vec2 offset, int shape, Color color, Vec4 fill);
    void drawText(const UiLayout& layout, const Text& text, Vec2 offset, Color color, bool caret);
    // A picture; a filled image that fills across or up shows only its filled part.
    void drawSprite(const UiLayout& layout, Vec2 offset, unsigned int texture, Color color,
                    const Image* image = nullptr);
    // The texture of a game-supplied picture, uploaded on first use; 0 when the name is not one.
    unsigned int spriteTexture(const std::string& name);
    void dropSprites();
    void drawWorldTexts(Engine& engine);
    void drawJoystick();
    // Queues one quad: a shape (texture 0) or a text texture tinted by color.
    // uv is the part of the texture drawn (u0, v0, u1, v1).
    void submit(const Vec2 corners[4], Vec2 pixelSize, int shape, Color color, Vec4 fill, unsigned int texture,
                Vec4 uv = Vec4(0, 0, 1, 1));
    void flush();

    // One vertex of the frame's buffer; six per quad.
    struct Vertex {
        float x, y, u, v;
        Color color;
        Vec4 shape;  // shape index, width and height in framebuffer pixels, corner radius
        Vec4 fill;
    };
    // Which program draws a run: rectangles, the other shapes, or textures (text, pictures).
    enum class Pass { Panel, Shape, Textured };
    // A run of quads drawn with one program and texture, in submission order.
    struct Run {
        Pass pass;
        unsigned int texture;  // 0: shapes
        int first, count;      // vertices
    };

    std::unique_ptr<TextCache> text_;
    const DesktopInput* input_ = nullptr;
    unsigned int program_ = 0, textProgram_ = 0, panelProgram_ = 0, vao_ = 0, vbo_ = 0;
    int locScreen_ = -1, locTextScreen_ = -1, locPanelScreen_ = -1, locTex_ = -1;
    const SpriteLibrary* sprites_ = nullptr;
    const UiEventSystem* screen_ = nullptr;  // this frame's engine's screen mapping
    std::uint64_t spritesVersion_ = 0;
    std::map<std::string, unsigned int, std::less<>> spriteTextures_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::size_t bufferBytes_ = 0;
    int drawCalls_ = 0;
    bool glFailed_ = false;
    int width_ = 1, height_ = 1;
    float scale_ = 1;    // window units per reference unit
    float density_ = 1;  // framebuffer pixels per window unit (above 1 on dense displays)
    const InputField* focusedField_ = nullptr;
    const Graphic* pressedGraphic_ = nullptr;
};

}  // namespace platform::desktop
