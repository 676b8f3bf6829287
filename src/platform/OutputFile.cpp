/*
 * Decides whether an output may replace what stands at a path: an empty string means yes, other
 * text is the refusal to show. The file is opened only once it is known to be a regular one.
 */
#include "platform/OutputFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string OutputFileRefusal(const std::string& path, const std::string& what, const OutputRecogniser& ours) {
    if (path.empty()) return "expected a file name for the " + what;
    std::error_code ec;
    // Looks at the link itself, so a dangling link is not mistaken for a free name.
    const fs::file_status link = fs::symlink_status(path, ec);
    if (!fs::exists(link)) return {};
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return path + " is a link to nothing; the " + what + " is not written through it";
    if (fs::is_directory(status)) return path + " is a folder; name a file for the " + what;
    // A pipe or a device is never opened: reading one can wait for ever, and writing to one is
    // not keeping a file.
    if (!fs::is_regular_file(status))
        return path + " is not a plain file (a pipe, a device or a socket); the " + what + " is written only to a file";
    // An empty file has no content to lose, so the recogniser is not asked.
    if (fs::file_size(path, ec) == 0 && !ec) return {};
    std::ifstream in(path, std::ios::binary);
    std::string head(kOutputHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer sets eof and fail but not bad, so it still passes.
    if (in.bad() || in.gcount() <= 0) return path + " cannot be read, so it is not replaced by the " + what;
    head.resize(static_cast<std::size_t>(in.gcount()));
    // With no recogniser, a file with content is refused.
    if (ours && ours(head)) return {};
    return path + " is not a " + what + " this program wrote; it is left untouched (name a new file, or an earlier " +
           what + ")";
}

}  // namespace platform
