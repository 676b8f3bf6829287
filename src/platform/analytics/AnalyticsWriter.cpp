/*
 * Moves lines from the caller to a file through a queue guarded by one mutex. Append queues a line
 * and wakes run, which swaps out the whole queue and hands it to writeBatch; without a thread,
 * Append does that itself. The file handle and size are touched without the lock, which works
 * because one thread at a time does the writing. The first write failure sets failed_, which
 * closes the queue for good.
 */
#include "platform/analytics/AnalyticsWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

AnalyticsWriter::AnalyticsWriter(std::string path, std::uintmax_t rotateBytes, bool ownThread)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {
    if (ownThread) thread_ = std::thread([this] { run(); });
}

AnalyticsWriter::~AnalyticsWriter() {
    {
        // Set under the lock, so the thread cannot miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (file_) std::fclose(file_);
}

void AnalyticsWriter::Append(std::string line) {
    std::unique_lock lock(mutex_);
    if (failed_ || stop_) return;
    // Counts waiting lines only, not the batch being written. A full queue does not set failed_,
    // so lines are accepted again once the thread has taken the queue.
    if (queue_.size() >= kMaxQueued) {
        if (dropped_++ == 0 && error_.empty()) error_ = "Analytics: the writer fell behind; reports are being dropped";
        return;
    }
    queue_.push_back(std::move(line));
    if (!thread_.joinable()) {
        // No writer thread: the caller writes its own line now.
        std::deque<std::string> batch;
        batch.swap(queue_);
        writeBatch(batch, lock);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

void AnalyticsWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: it empties when a batch is taken, and busy_ stays true until
    // that batch is written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::optional<std::string> AnalyticsWriter::TakeError() {
    std::lock_guard lock(mutex_);
    if (error_.empty() || errorTaken_) return std::nullopt;
    errorTaken_ = true;
    return error_;
}

void AnalyticsWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping is honoured only with an empty queue, so lines queued before the stop still get
        // written.
        if (queue_.empty()) {
            if (stop_) break;
            continue;
        }
        std::deque<std::string> batch;
        batch.swap(queue_);
        writeBatch(batch, lock);
        idle_.notify_all();
    }
    idle_.notify_all();
}

void AnalyticsWriter::writeBatch(std::deque<std::string>& batch, std::unique_lock<std::mutex>& lock) {
    // Set before the lock is released, so Flush never sees an empty queue and an idle writer while
    // a batch is in hand.
    busy_ = true;
    lock.unlock();

    std::string error;
    bool ok = true;
    for (const auto& line : batch)
        if (!(ok = writeLine(line, error))) break;
    // Buffered writes may fail only here, so the flush counts as part of the batch.
    if (ok && file_ && std::fflush(file_) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok && file_) {
        std::fclose(file_);
        file_ = nullptr;
    }

    lock.lock();
    busy_ = false;
    if (!ok) {
        failed_ = true;
        // Nothing will write these lines now; clearing them lets Flush and the destructor finish.
        queue_.clear();
        if (error_.empty())
            error_ = "Analytics: cannot write " + path_ + " (" + error + "); reports from now on are dropped";
    }
}

bool AnalyticsWriter::open(std::string& error) {
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    // Appending continues an existing file, so its present size counts towards rotation.
    const auto size = fs::file_size(path_, ec);
    size_ = ec ? 0 : size;
    return true;
}

bool AnalyticsWriter::rotate(std::string& error) {
    // Closed before the rename, since Windows refuses to rename a file held open this way.
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    fs::rename(path_, path_ + ".1", ec);
    if (ec) {
        error = "rotating: " + ec.message();
        return false;
    }
    return open(error);
}

bool AnalyticsWriter::writeLine(const std::string& line, std::string& error) {
    if (!file_ && !open(error)) return false;
    const std::uintmax_t length = line.size() + 1;
    // With a limit of 100 and 90 bytes written, a 9-character line fits exactly and a 10-character
    // one rotates first. An empty file takes a line of any length, so an oversized line cannot
    // cause endless rotation.
    if (size_ > 0 && size_ + length > rotateBytes_ && !rotate(error)) return false;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) {
        error = std::strerror(errno);
        return false;
    }
    size_ += length;
    return true;
}

}  // namespace platform
