#pragma once
// The folder where the game keeps the player's files (saved progress, analytics):
// $XDG_DATA_HOME/slimecity, or ~/.local/share/slimecity.
#include <string>

namespace platform {

// Path of a file in that folder; the folder itself is created by whoever writes there.
std::string UserDataFile(const std::string& fileName);

}  // namespace platform
