#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Png.h"

namespace platform {
class Storage;
}

namespace render {

// The worker thread behind screen captures: encodes frames as PNG and writes them into the
// storage folder, which replaces a file whole (temporary name, fsync, rename), so a reader that
// waits for a capture's file never sees part of it. Results are collected by the main thread.
class CaptureWriter {
public:
    struct Job {
        std::uint64_t id = 0;
        std::string name;
        int width = 0;
        int height = 0;
        std::shared_ptr<const std::uint8_t[]> rgba;  // width * height * 4, shared by the
                                                     // captures of one frame
    };
    struct Outcome {
        std::uint64_t id = 0;
        bool ok = false;
        std::string error;
        std::size_t bytes = 0;
    };

    CaptureWriter(const platform::Storage& storage, PngEncodeOptions options);
    // Finishes every job handed over, then stops the thread.
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    void submit(Job job);
    // Outcomes finished since the last call, in the order the jobs were submitted.
    std::vector<Outcome> takeFinished();
    // Adds an outcome that needs no work (a capture that failed before reaching the worker), so
    // that it is reported along with the others.
    void report(Outcome outcome);
    // Blocks until every job submitted so far is finished.
    void waitIdle();

private:
    void run();
    Outcome write(Job& job) const;

    const platform::Storage& storage_;
    const PngEncodeOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Outcome> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace render
