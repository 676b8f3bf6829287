/*
 * Shows one texture as a quad whose four corners are rewritten for each draw. Init has to succeed
 * first, and Upload sets both the pixels and the size that Draw uses. Begin binds everything Draw
 * relies on, so no other drawing may change those bindings before End.
 */
#include "platform/desktop/ScreenQuad.h"

#include "platform/desktop/Shaders.h"

namespace platform::desktop {

ScreenQuad::~ScreenQuad() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ScreenQuad::Init(const char* name, std::string* error) {
    if (!program_.Build(name, shaders::kTextVertex, shaders::kTextFragment, error)) return false;
    glGenTextures(1, &texture_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for four corners of x, y, u and v, reserved once without data; Draw fills it.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void ScreenQuad::Upload(int width, int height, int pitch, const void* pixels) {
    UploadRgbaTexture(texture_, width, height, pitch, pixels);
    width_ = width;
    height_ = height;
}

void ScreenQuad::Begin(int screenWidth, int screenHeight) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uScreen", Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    // A vertex array does not remember this binding, and Draw writes to whichever buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void ScreenQuad::Draw(float x, float y, const Vec4& tint) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // A 100 x 20 picture at (10, 5) spans (10, 5) to (110, 25). The first uploaded row has v 0 and
    // goes to the top edge.
    const float v[] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v);
    program_.Set("uTint", tint);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ScreenQuad::End() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace platform::desktop
