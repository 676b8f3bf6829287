#pragma once
// A picture drawn flat on the screen in window pixels, for the front-end's own overlays (the
// frame-rate readout, the inspector): one texture, one quad, the text program.
#include <string>

#include "platform/desktop/Gl.h"

#include "platform/Math.h"
#include "platform/desktop/GlUtil.h"

namespace platform::desktop {

class ScreenQuad {
public:
    ScreenQuad() = default;
    ~ScreenQuad();
    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;

    bool Init(const char* name, std::string* error);
    bool ready() const { return program_.id() != 0; }
    // Replaces the picture with RGBA pixels, `pitch` pixels to a row.
    void Upload(int width, int height, int pitch, const void* pixels);

    // Between Begin and End, Draw puts the picture at (x, y) from the top left, at its own
    // size, tinted; blending is on and depth testing off in between.
    void Begin(int screenWidth, int screenHeight);
    void Draw(float x, float y, const Vec4& tint);
    void End();

private:
    ShaderProgram program_;
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform::desktop
