#pragma once
// Appends lines to a file on a background thread, so a report never waits for the disk.
//
// The main thread hands over lines; the writer thread takes everything queued, writes it and
// flushes. The file is created with its folder on the first line. When it would grow past
// rotateBytes it is renamed to "<file>.1" (replacing the previous one) and a fresh file is
// started, so at most about twice that size stays on disk.
//
// Where the program may start no thread (a web page without shared memory), or when asked,
// the writer has none: each Append writes its line at once, with the same rotation, errors
// and limits.
//
// A write error stops the writer: it keeps the message for the owner to report (once) and
// drops every line from then on. It never throws and never stops the game. Destruction
// writes everything still queued, then joins the thread.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/BuildFlags.h"

namespace platform {

class AnalyticsWriter {
public:
    // ownThread: write on a thread of its own (the default where there are threads), or inline.
    AnalyticsWriter(std::string path, std::uintmax_t rotateBytes, bool ownThread = kHasThreads);
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    // line carries no newline; one is added.
    void Append(std::string line);
    // Waits until every line appended so far is written or dropped.
    void Flush();
    // The first failure, handed out once.
    std::optional<std::string> TakeError();

    const std::string& path() const { return path_; }

    // Lines the writer holds at most before it drops new ones (a disk that stalls must not
    // eat the memory).
    static constexpr std::size_t kMaxQueued = 10000;

private:
    void run();
    // Writes a batch taken off the queue, outside the lock, and notes a failure; the lock is
    // held again when it returns. Writer thread (or, inline, the caller) only.
    void writeBatch(std::deque<std::string>& batch, std::unique_lock<std::mutex>& lock);
    // Writer thread only.
    bool writeLine(const std::string& line, std::string& error);
    bool open(std::string& error);
    bool rotate(std::string& error);

    const std::string path_;
    const std::uintmax_t rotateBytes_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    bool stop_ = false;
    bool busy_ = false;
    bool failed_ = false;
    std::string error_;
    bool errorTaken_ = false;
    std::size_t dropped_ = 0;

    // Writer thread only.
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;

    std::thread thread_;  // last: starts once everything above exists (none when inline)
};

}  // namespace platform
