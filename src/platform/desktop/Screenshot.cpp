#include "platform/desktop/Screenshot.h"

#include <cstring>
#include <vector>

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <fmt/format.h>

#include "platform/desktop/Gl.h"
#include "platform/desktop/GlUtil.h"

namespace platform::desktop {

bool SaveScreenshot(const std::string& path, int width, int height, std::string* error) {
#ifdef __EMSCRIPTEN__
    // In a page the browser takes pictures of the canvas; there is no PNG writer here.
    (void)path, (void)width, (void)height;
    if (error) *error = "in a web page the browser takes the screenshots";
    return false;
#else
    if (width <= 0 || height <= 0) {
        if (error) *error = "nothing to capture: the framebuffer has no size";
        return false;
    }
    // A call the context refused would otherwise go unseen: say so beside the picture it spoiled.
    CheckGlErrors("the frame before a screenshot");
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // RGBA bytes: the one format and type that desktop GL, ES and WebGL2 all read back.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL rows run bottom-up; images run top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window is opaque

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), width, height, 32, static_cast<int>(row),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = fmt::format("could not wrap the pixels: {}", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = fmt::format("could not write '{}': {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
#endif
}

}  // namespace platform::desktop
