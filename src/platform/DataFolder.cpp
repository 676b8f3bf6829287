#include "platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

// The build names the folder (see CMakeLists.txt); a stand-in keeps other builds compiling.
#ifndef PLATFORM_USER_FOLDER
#define PLATFORM_USER_FOLDER "game"
#endif

namespace platform {

namespace {

// fileName in the folder of the build under $variable, or under ~/homeFolder.
std::string UserFile(const char* variable, const std::filesystem::path& homeFolder, const std::string& fileName) {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv(variable);
    const char* home = std::getenv("HOME");
    // With HOME=/home/u and no usable variable, a data file lands under /home/u/.local/share; with
    // neither set, under the working directory.
    if (xdg && xdg[0] == '/')  // the XDG rules ignore relative values
        base = xdg;
    else if (home && home[0] != '\0')
        base = fs::path(home) / homeFolder;
    else
        base = ".";
    return (base / PLATFORM_USER_FOLDER / fileName).string();
}

}  // namespace

std::string UserDataFile(const std::string& fileName) {
    return UserFile("XDG_DATA_HOME", std::filesystem::path(".local") / "share", fileName);
}

std::string UserCacheFile(const std::string& fileName) { return UserFile("XDG_CACHE_HOME", ".cache", fileName); }

}  // namespace platform

namespace platform {

std::string ExecutablePath() {
#ifdef __EMSCRIPTEN__
    // A web page's program is no file; its data is packed at the root of its file system.
    return "/slime";
#endif
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::string ExecutableFolder() {
    const std::string self = ExecutablePath();
    return self.empty() ? self : std::filesystem::path(self).parent_path().string();
}

std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    // The nanoseconds are not zero-padded, so 5 s and 7 ns gives "5.7". The stamp is for comparing
    // whole, not for reading as a number.
    return path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string FindDataFolder(const std::string& name, const std::string& app) {
    namespace fs = std::filesystem;
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return {};
    std::error_code error;
    // The build tree wins over the installed layout. The error overload makes an unreadable
    // candidate count as absent, and normalising turns /opt/bin/../share/app/name into
    // /opt/share/app/name.
    for (const fs::path& candidate : {fs::path(exe) / name, fs::path(exe) / ".." / "share" / app / name}) {
        if (fs::is_directory(candidate, error)) return candidate.lexically_normal().string();
    }
    return {};
}

}  // namespace platform
