#include "platform/desktop/FontLibrary.h"

#include <SDL_ttf.h>

namespace platform::desktop {

FontLibrary::FontLibrary() {
    // SDL_ttf counts its starts, so a second front-end in the same process is safe too.
    if (TTF_Init() != 0) {
        error_ = TTF_GetError();
        return;
    }
    ready_ = true;
}

FontLibrary::~FontLibrary() {
    if (ready_) TTF_Quit();
}

bool FontLibrary::Running() { return TTF_WasInit() > 0; }

}  // namespace platform::desktop
