#pragma once
// Where the program finds its files.
//  - The player's files (saved progress, analytics) live in $XDG_DATA_HOME/<folder>, or
//    ~/.local/share/<folder>, the folder being named by the build; what merely saves work
//    next time lives in the cache folder of the same name.
//  - The program's own read-only data (content, generated sounds) sits beside the executable
//    in a build tree, or under <prefix>/share/<app>/ once installed with the executable in
//    <prefix>/bin. No build path is compiled in, so a moved or installed program still runs.
#include <string>

namespace platform {

// Path of a file in that folder; the folder itself is created by whoever writes there.
std::string UserDataFile(const std::string& fileName);
// The same for files that only save work and may go at any time: $XDG_CACHE_HOME/<folder>,
// or ~/.cache/<folder>.
std::string UserCacheFile(const std::string& fileName);

// The folder holding the running executable; empty if it cannot be told.
std::string ExecutableFolder();
// The running executable's path; empty if it cannot be told.
std::string ExecutablePath();
// A file's path, size, inode and change time as one line; empty if it cannot be read. What
// was worked out by the code in a file is stale once its stamp changes.
std::string FileStamp(const std::string& path);

// The data folder `name` of application `app`: <exe>/<name> if it exists, else
// <exe>/../share/<app>/<name> if it exists, else empty.
std::string FindDataFolder(const std::string& name, const std::string& app);

}  // namespace platform
