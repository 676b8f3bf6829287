#include "platform/desktop/TextCache.h"

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlUtil.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/desktop/Gl.h"

namespace platform::desktop {

namespace {
constexpr std::uint64_t kKeepFrames = 240;  // about four seconds at 60 frames a second
constexpr std::size_t kMaxStrings = 2048;
}  // namespace

TextCache::TextCache() {
    // The front-end's FontLibrary runs SDL_ttf; the cache only opens and closes fonts.
    if (!FontLibrary::Running()) {
        log::Line("Text: SDL_ttf is not running; labels stay blank");
        return;
    }
    ready_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : strings_)
        if (entry.texture.texture) glDeleteTextures(1, &entry.texture.texture);
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
}

TTF_Font* TextCache::font(int pixelSize, bool bold, int outline) {
    // One open face per weight, resized as needed: a face per size kept a copy of the font's
    // tables and a glyph cache for every size the UI ever asked for.
    Face& face = faces_[bold ? 1 : 0];
    if (!face.font && !face.failed) {
        face.font = ready_ ? TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize) : nullptr;
        face.failed = !face.font;
        face.size = pixelSize;
        if (!face.font && !reportedFontFailure_) {
            reportedFontFailure_ = true;
            log::Line(std::string("Text: cannot open ") + (bold ? kBoldFont : kRegularFont) + ": " + TTF_GetError());
        }
    }
    if (!face.font) return nullptr;
    if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0) face.size = pixelSize;
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* f = font(std::max(pixelSize, 1), bold, 0);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

const TextTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, int outline, int wrapWidth,
                                  int align) {
    static const TextTexture kNone;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (text.empty()) return kNone;
    const StringKey key{text, pixelSize, bold, outline, wrapWidth, align};
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (strings_.size() >= kMaxStrings) EndFrame();

    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = font(pixelSize, bold, outline)) {
        TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                             : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
        const SDL_Color white{255, 255, 255, 255};
        // The wrapping renderer makes every surface as wide as the wrap width; use it only
        // for text that needs more than one line, so single lines measure true.
        if (wrapWidth > 0 && text.find('\n') == std::string::npos) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w <= wrapWidth) wrapWidth = 0;
        }
        SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrapWidth)
                                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (rgba) {
            // Only coverage is kept: one byte a pixel, read back as white with that alpha.
            const auto w = static_cast<std::size_t>(rgba->w);
            alpha_.resize(w * static_cast<std::size_t>(rgba->h));
            const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                const std::uint8_t* row = rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
                for (std::size_t x = 0; x < w; ++x) alpha_[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3];
            }
            GLuint tex = 0;
            glGenTextures(1, &tex);
            UploadCoverageTexture(tex, rgba->w, rgba->h, alpha_.data());
            entry.texture = TextTexture{tex, rgba->w, rgba->h};
            SDL_FreeSurface(rgba);
        }
    }
    return strings_.emplace(key, entry).first->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture.texture) glDeleteTextures(1, &it->second.texture.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::desktop
