#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace render {

// Frame-sized pixel buffers for captures, handed back for reuse when the worker is done with
// them. A fresh 8 MB buffer costs the main thread thousands of page faults on its first
// write, several milliseconds on every capture; a reused one costs none.
class FrameBufferPool {
public:
    FrameBufferPool(std::size_t bytes, std::size_t kept = 2);

    // A buffer of `bytes` bytes, contents undefined. It returns to the pool when the last
    // reference goes, from whichever thread, even after the pool itself is gone.
    std::shared_ptr<std::uint8_t[]> acquire();
    std::size_t bytes() const { return state_->bytes; }

private:
    struct State {
        std::size_t bytes;
        std::size_t kept;
        std::mutex mutex;
        std::vector<std::unique_ptr<std::uint8_t[]>> free;
    };
    std::shared_ptr<State> state_;
};

}  // namespace render
