#pragma once
// Starts SDL_ttf for the life of the desktop front-end and stops it once, after every font of
// the text cache and the fps readout has been closed. Text users only open and close fonts;
// none of them starts or stops the library, so the order of their teardown cannot matter.
#include <string>

namespace platform::desktop {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ready() const { return ready_; }
    // Why the library could not start (empty when it did).
    const std::string& error() const { return error_; }

    // Whether some owner has the library running now.
    static bool Running();

private:
    bool ready_ = false;
    std::string error_;
};

}  // namespace platform::desktop
