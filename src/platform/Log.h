#pragma once
// Plain-text debug log. Lines carry no level; nothing in the game depends on them.
// Tests can capture the lines to check that a fault was reported.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace log {

// Writes one line (stderr by default, or to the installed sink).
void Line(std::string_view text);

// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
using Sink = std::function<void(std::string_view)>;
Sink SetSink(Sink sink);

// Collects every line written while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    Sink previous_;
};

}  // namespace log

}  // namespace platform
