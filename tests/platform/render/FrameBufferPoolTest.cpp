#include <gtest/gtest.h>

#include <thread>

#include "platform/render/FrameBufferPool.h"

namespace {

TEST(FrameBufferPool, BuffersComeBackForReuseUpToTheKeptNumber) {
    render::FrameBufferPool pool(64, 1);
    auto first = pool.acquire();
    std::uint8_t* const address = first.get();
    auto second = pool.acquire();
    EXPECT_NE(second.get(), address);
    // Released on another thread, as the capture worker does.
    std::thread([buffer = std::move(first)]() mutable { buffer.reset(); }).join();
    second.reset();  // beyond the one kept: freed
    auto again = pool.acquire();
    EXPECT_EQ(again.get(), address);
    auto fresh = pool.acquire();
    EXPECT_NE(fresh.get(), address);
}

TEST(FrameBufferPool, BufferMayOutliveThePool) {
    std::shared_ptr<std::uint8_t[]> buffer;
    {
        render::FrameBufferPool pool(16);
        buffer = pool.acquire();
        buffer[15] = 7;
    }
    EXPECT_EQ(buffer[15], 7);
    buffer.reset();  // must not touch the gone pool
}

}  // namespace
