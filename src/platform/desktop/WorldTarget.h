#pragma once
// The world drawn at a lower resolution than the window: the scene is drawn into the
// bottom-left corner of the window's own framebuffer (its depth buffer serves as it is), copied
// into a texture of just that size and stretched over the whole window, smoothly filtered.
// The UI then draws on top at full resolution. Only the copy costs memory, a quarter of the
// window's colour at half scale.
#include "platform/desktop/Gl.h"

#include <string>

#include "platform/desktop/GlUtil.h"

namespace platform::desktop {

class ShaderWarmup;

class WorldTarget {
public:
    WorldTarget() = default;
    ~WorldTarget();
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

    // Needs a current OpenGL 3.3 context. False with a message when the program fails.
    bool Init(std::string* error);
    // Keeps the scene's drawing (clears included) to the width x height corner.
    void Begin(int width, int height) const;
    // Stretches the corner of width x height pixels over the whole windowWidth x windowHeight
    // framebuffer. The texture is remade only when the size changes; the old one goes first.
    void Stretch(int width, int height, int windowWidth, int windowHeight);
    // Hands the stretch's pipeline to the warm-up, so the first drop in scale, which comes when
    // frames are already slow, does not compile it too.
    void AddWarmups(ShaderWarmup& warmup) const;
    // Gives the copy's memory back (the world is drawn at full resolution again).
    void Release();

private:
    ShaderProgram program_;
    GLuint texture_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform::desktop
