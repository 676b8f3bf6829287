/*
 * Enlarges a scene drawn in the lower-left corner of the framebuffer to fill the whole window.
 * Begin confines drawing to that corner; Stretch then copies the corner into a texture and draws
 * it across the window. Init has to succeed before Stretch, and the texture is kept between frames
 * until the scene size changes.
 */
#include "platform/desktop/WorldTarget.h"

#include <cstring>

#include "platform/desktop/GlTarget.h"
#include "platform/desktop/ShaderWarmup.h"

namespace platform::desktop {

namespace {

// A screen-aligned quad over the whole window (a strip of two triangles), which the
// rasteriser can fill as one rectangle; the texture covers it exactly.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 c = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    vUv = c * 0.5 + 0.5;
    gl_Position = vec4(c, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() { fragColor = texture(uWorld, vUv); }
)";

// Acts on the bound texture. The default minifying filter needs mipmaps, but Stretch fills only
// level 0; clamping keeps linear filtering from blending in the opposite edge.
void TargetFilter() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The quad must replace every pixel: depth values left by the scene could reject parts of it, and
// blending would mix it with the old picture.
void StretchState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

}  // namespace

void WorldTarget::AddWarmups(ShaderWarmup& warmup) const {
    warmup.Add({program_.id(),
                [id = program_.id()] {
                    StretchState();
                    glUseProgram(id);
                    WarmupVertices zeros;
                    GLuint texture = 0;
                    glGenTextures(1, &texture);
                    glBindTexture(GL_TEXTURE_2D, texture);
                    gl_target::AllocateWindowCopy(3, 5);
                    TargetFilter();
                    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
                    glDeleteTextures(1, &texture);
                },
                std::strlen(kStretchVertex) + std::strlen(kStretchFragment)});
}

// Needs the GL context still current, since it deletes GL objects.
WorldTarget::~WorldTarget() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WorldTarget::Init(std::string* error) {
    if (!program_.Build("world stretch", kStretchVertex, kStretchFragment, error)) return false;
    // The corners come from gl_VertexID, but a core profile still refuses to draw without a bound
    // vertex array.
    glGenVertexArrays(1, &vao_);
    return true;
}

void WorldTarget::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    // Zero sizes make the next Stretch allocate a new texture.
    width_ = height_ = 0;
}

void WorldTarget::Begin(int width, int height) const {
    // The scissor also bounds glClear, which ignores the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
}

void WorldTarget::Stretch(int width, int height, int windowWidth, int windowHeight) {
    // Left on, the scissor would clip the enlarged picture to the scene's corner.
    glDisable(GL_SCISSOR_TEST);
    if (width != width_ || height != height_) {
        Release();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        gl_target::AllocateWindowCopy(width, height);
        TargetFilter();
        width_ = width;
        height_ = height;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The copy must precede the draw, which overwrites that corner. A 270x480 scene in a 540x960
    // window then covers 2x2 pixels per source pixel.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);

    glViewport(0, 0, windowWidth, windowHeight);
    StretchState();
    program_.Use();
    program_.Set("uWorld", 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Only the depth test is turned back on; blending and culling stay off and the viewport stays
    // at window size.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace platform::desktop
