#pragma once

#include <cstddef>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace engine {

// One sink of plain text lines, without levels. Lines go to standard error (unless muted),
// which keeps standard output for what the user asked for, to an optional file, and stay in
// memory so that tests and scripts can read them back.
// Safe to call from worker threads: platform backends report their failures here too.
class Log {
public:
    explicit Log(bool echoToStderr = true);

    void write(std::string_view line);
    // Also writes every later line to the file (appended); fails with the reason.
    Status openFile(const std::string& path);
    void setEcho(bool echoToStderr);

    // Lines written so far (the oldest are dropped past a fixed bound).
    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    std::size_t size() const;
    void clear();

private:
    static constexpr std::size_t kKeptLines = 100000;
    mutable std::mutex mutex_;
    bool echo_;
    std::ofstream file_;
    std::deque<std::string> lines_;
};

}  // namespace engine
