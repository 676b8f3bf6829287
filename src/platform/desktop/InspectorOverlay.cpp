/*
 * Shows the inspector's lines as a text panel over the window and steers the inspector from the
 * keyboard. HandleKey opens or closes the panel and moves the selection; Draw fetches the current
 * lines, paints them into an SDL surface on the CPU and passes the pixels to quad_ for drawing.
 * Nothing is drawn while the panel is closed or quad_ is not ready. The font stays open between
 * frames and is replaced when the window height calls for another size.
 */
#include "platform/desktop/InspectorOverlay.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/desktop/FontLibrary.h"

namespace platform::desktop {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int kTreeLines = 14;
constexpr int kFieldLines = 26;
}  // namespace

InspectorOverlay::~InspectorOverlay() {
    if (font_) TTF_CloseFont(font_);
}

// Opens no font, as its size depends on the window height, which is first known in Draw.
bool InspectorOverlay::Init(std::string* error) {
    if (!FontLibrary::Running()) {
        if (error) *error = "SDL_ttf is not running";
        return false;
    }
    return quad_.Init("inspector", error);
}

void InspectorOverlay::SetOpen(bool open) {
    open_ = open;
    // A selection made earlier survives closing and reopening.
    if (open_ && !inspector_.selected()) inspector_.SelectFirst();
}

// True means the key was used up. F1 works at any time; the other keys are claimed only while the
// panel is open, so a closed panel leaves them to the rest of the program.
bool InspectorOverlay::HandleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    switch (event.key.keysym.sym) {
        case SDLK_F1: SetOpen(!open_); return true;
        case SDLK_PAGEDOWN:
            if (open_) inspector_.Move(1);
            return open_;
        case SDLK_PAGEUP:
            if (open_) inspector_.Move(-1);
            return open_;
        case SDLK_HOME:
            if (open_) inspector_.SelectFirst();
            return open_;
        case SDLK_TAB:
            if (open_) inspector_.Toggle();
            return open_;
        default: return false;
    }
}

void InspectorOverlay::Draw(Engine& /*engine*/, int width, int height) {
    if (!open_ || !quad_.ready()) return;
    // A height of 960 gives 13 pixels; 540 would give 7 and is raised to 9 to stay readable.
    const int pixels = std::max(9, height / 70);
    if (pixels != fontPixels_) {
        if (font_) TTF_CloseFont(font_);
        font_ = TTF_OpenFont(kFontPath, pixels);
        // Recorded even if opening failed, so a missing font is tried again only when the size
        // changes, not on each frame.
        fontPixels_ = pixels;
    }
    if (!font_) return;

    using Kind = Inspector::Line::Kind;
    const auto lines = inspector_.Lines(kTreeLines, kFieldLines, drawSeconds_);
    const int margin = pixels / 2, skip = TTF_FontLineSkip(font_);
    const int panelW = std::max(1, width - 2 * margin);
    // As tall as the lines need, but no taller than the window less its margins. In a tiny window
    // this can fall below 1, hence the minimum when the surface is made.
    const int panelH = std::min(height - 2 * margin, static_cast<int>(lines.size()) * skip + 2 * margin);
    SDL_Surface* panel = SDL_CreateRGBSurfaceWithFormat(0, panelW, std::max(1, panelH), 32, SDL_PIXELFORMAT_RGBA32);
    if (!panel) return;
    SDL_FillRect(panel, nullptr, SDL_MapRGBA(panel->format, 12, 16, 28, 215));
    int y = margin;
    for (const auto& line : lines) {
        // A line that would not fit whole ends the list, so no row is cut through.
        if (y + skip > panelH) break;
        SDL_Color colour{225, 230, 240, 255};
        if (line.kind == Kind::Selected) {
            SDL_Rect bar{0, y, panelW, skip};
            SDL_FillRect(panel, &bar, SDL_MapRGBA(panel->format, 40, 96, 170, 240));
            colour = {255, 255, 255, 255};
        }
        if (line.kind == Kind::Heading) colour = {255, 214, 120, 255};
        if (line.kind == Kind::Field) colour = {170, 225, 255, 255};
        if (line.kind == Kind::Cost) colour = {150, 255, 160, 255};
        // An empty line, or one that fails to render, still takes up its row.
        if (!line.text.empty())
            if (SDL_Surface* text = TTF_RenderUTF8_Blended(font_, line.text.c_str(), colour)) {
                SDL_Rect at{margin, y, text->w, text->h};
                SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(text, nullptr, panel, &at);
                SDL_FreeSurface(text);
            }
        y += skip;
    }
    // The pitch is in bytes and may include padding; at 4 bytes a pixel, dividing gives the row
    // length in pixels.
    quad_.Upload(panel->w, panel->h, panel->pitch / 4, panel->pixels);
    SDL_FreeSurface(panel);
    quad_.Begin(width, height);
    quad_.Draw(static_cast<float>(margin), static_cast<float>(margin), Vec4(1, 1, 1, 1));
    quad_.End();
}

}  // namespace platform::desktop
