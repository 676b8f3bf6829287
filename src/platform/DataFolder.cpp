#include "platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string UserDataFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/')  // the XDG rules ignore relative values
        base = xdg;
    else if (home && home[0] != '\0')
        base = fs::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / "slimecity" / fileName).string();
}

}  // namespace platform
