/*
 * Draws a short text in the window's corner from a cached texture. SetText only stores the string;
 * Draw opens the font at a size that fits the window and calls upload when the text or the size
 * has changed. SDL_ttf must be running before Init and until the destructor has closed the font.
 */
#include "platform/desktop/FpsOverlay.h"

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlUtil.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>


namespace platform::desktop {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FpsOverlay::~FpsOverlay() {
    if (font_) TTF_CloseFont(font_);
}

bool FpsOverlay::Init(std::string* error) {
    if (!FontLibrary::Running()) {
        if (error) *error = "SDL_ttf is not running";
        return false;
    }
    return quad_.Init("text", error);
}

void FpsOverlay::SetText(const std::string& text) { text_ = text; }

void FpsOverlay::upload() {
    // Recorded before rendering, so text that fails to render is not tried again every frame.
    uploaded_ = text_;
    textWidth_ = textHeight_ = 0;
    if (!font_ || text_.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text_.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    // The pitch is in bytes, and 4 bytes make a pixel.
    quad_.Upload(rgba->w, rgba->h, rgba->pitch / 4, rgba->pixels);
    textWidth_ = rgba->w;
    textHeight_ = rgba->h;
    SDL_FreeSurface(rgba);
}

void FpsOverlay::Draw(Engine&, int width, int height) {
    if (!quad_.ready() || text_.empty()) return;
    // Text about 2.2% of the screen height, so it reads the same at any window size.
    const int pixels = std::max(10, height / 45);
    if (pixels != fontPixels_) {
        if (font_) TTF_CloseFont(font_);
        font_ = TTF_OpenFont(kFontPath, pixels);
        fontPixels_ = pixels;
        // Forces a new upload at the new size even though the text is the same.
        uploaded_.clear();
    }
    if (!font_) return;
    if (uploaded_ != text_) upload();
    if (!textWidth_) return;

    const float margin = static_cast<float>(pixels) * 0.6f;
    const float shadow = std::max(1.f, static_cast<float>(pixels) / 12.f);
    quad_.Begin(width, height);
    quad_.Draw(margin + shadow, margin + shadow, Vec4(0, 0, 0, 0.6f));
    quad_.Draw(margin, margin, Vec4(1, 1, 0.85f, 1));
    quad_.End();
}

}  // namespace platform::desktop
