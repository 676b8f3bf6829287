#include "platform/desktop/FpsOverlay.h"

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlUtil.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/desktop/Shaders.h"

namespace platform::desktop {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FpsOverlay::~FpsOverlay() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (font_) TTF_CloseFont(font_);
}

bool FpsOverlay::Init(std::string* error) {
    if (!FontLibrary::Running()) {
        if (error) *error = "SDL_ttf is not running";
        return false;
    }
    if (!program_.Build("text", shaders::kTextVertex, shaders::kTextFragment, error)) return false;
    glGenTextures(1, &texture_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void FpsOverlay::SetText(const std::string& text) { text_ = text; }

void FpsOverlay::upload() {
    uploaded_ = text_;
    textWidth_ = textHeight_ = 0;
    if (!font_ || text_.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text_.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    UploadRgbaTexture(texture_, rgba->w, rgba->h, rgba->pitch / 4, rgba->pixels);
    textWidth_ = rgba->w;
    textHeight_ = rgba->h;
    SDL_FreeSurface(rgba);
}

void FpsOverlay::Draw(Engine&, int width, int height) {
    if (!program_.id() || text_.empty()) return;
    // Text about 2.2% of the screen height, so it reads the same at any window size.
    const int pixels = std::max(10, height / 45);
    if (pixels != fontPixels_) {
        if (font_) TTF_CloseFont(font_);
        font_ = TTF_OpenFont(kFontPath, pixels);
        fontPixels_ = pixels;
        uploaded_.clear();
    }
    if (!font_) return;
    if (uploaded_ != text_) upload();
    if (!textWidth_) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const float margin = static_cast<float>(pixels) * 0.6f;
    auto quad = [&](float x, float y, const Vec4& tint) {
        const float w = static_cast<float>(textWidth_), h = static_cast<float>(textHeight_);
        const float v[] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v);
        program_.Set("uTint", tint);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };
    const float shadow = std::max(1.f, static_cast<float>(pixels) / 12.f);
    quad(margin + shadow, margin + shadow, Vec4(0, 0, 0, 0.6f));
    quad(margin, margin, Vec4(1, 1, 0.85f, 1));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace platform::desktop
