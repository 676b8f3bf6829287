#pragma once
// Saves what the current OpenGL framebuffer holds as a PNG file.
#include <string>

namespace platform::desktop {

// Reads width x height pixels of the back buffer (call before swapping) and writes a PNG.
bool SaveScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace platform::desktop
