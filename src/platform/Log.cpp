#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform::log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
// Engines on several threads log at once: one line at a time reaches the sink, and the sink
// is not replaced under a line. Recursive, since a sink may itself log.
std::recursive_mutex& SinkLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

void Line(std::string_view text) {
    const std::lock_guard<std::recursive_mutex> lock(SinkLock());
    if (auto& sink = CurrentSink()) {
        sink(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

Sink SetSink(Sink sink) {
    const std::lock_guard<std::recursive_mutex> lock(SinkLock());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

Capture::Capture() {
    // The sink holds this object's address, so the destructor must put the previous sink back.
    previous_ = SetSink([this](std::string_view text) { lines_.emplace_back(text); });
}

Capture::~Capture() { SetSink(std::move(previous_)); }

bool Capture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform::log
