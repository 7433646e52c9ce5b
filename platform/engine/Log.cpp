/*
 * Sends a line to the enabled outputs and keeps a bounded history for queries. One mutex guards
 * the outputs, the echo switch and the history, so lines from different threads do not mix.
 */
#include "platform/engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

Log::Log(bool echoToStderr) : echo_(echoToStderr) {}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
    }
    lines_.emplace_back(line);
    // One line is added per call, so dropping one is enough to restore the bound.
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

Status Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Cleared first so that an older error is not reported as the reason.
    errno = 0;
    file_.open(path, std::ios::out | std::ios::app);
    if (file_.is_open()) return {};
    return fail("cannot open the log file " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
}

void Log::setEcho(bool echoToStderr) {
    std::lock_guard lock(mutex_);
    echo_ = echoToStderr;
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

// Takes no lock itself: count does, and the mutex is not recursive.
bool Log::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences within them.
std::size_t Log::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t Log::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
