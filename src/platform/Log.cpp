/*
 * Sends each log line to one process-wide sink, or to stderr while none is installed.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform::log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

void Line(std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(text);
        return;
    }
    // The precision bounds the read, because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

Sink SetSink(Sink sink) {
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
