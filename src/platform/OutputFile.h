#pragma once
// Files the program writes when a person asks for one by name (a recording, a report, a chart).
// The name may be new, or hold an earlier file of the same kind, which is replaced; anything
// else found under it (saved progress named by mistake, somebody's document, a folder, a pipe,
// a device) is refused and left untouched, and nothing that is not a plain file is opened.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Whether the first bytes of an existing file (up to kOutputHeadBytes) show it is one of ours.
using OutputRecogniser = std::function<bool(std::string_view head)>;
inline constexpr std::size_t kOutputHeadBytes = 64 * 1024;

// Why `path` must not be written as a `what` ("replay", "CSV"), or empty when it may: a new
// name, an empty file, or a file `ours` recognises.
std::string OutputFileRefusal(const std::string& path, const std::string& what, const OutputRecogniser& ours);

}  // namespace platform
