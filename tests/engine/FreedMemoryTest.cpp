#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/engine/FreedMemory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Many small blocks freed in the middle of the heap (one kept after them, so the heap's end
// cannot shrink by itself) stay resident until they are handed back.
TEST(FreedMemory, TheHeapFreedInManySmallBlocksGoesBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library keeps freed pages";
#endif
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
    constexpr std::size_t kBlocks = 256 * 1024, kBlockBytes = 256;  // 64 MB
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    // The blocks are touched through volatile stores: a compiler may drop a new whose memory is
    // only written before its delete (clang does), and the heap would then hold nothing.
    for (auto& b : blocks) {
        b.reset(new char[kBlockBytes]);
        volatile char* bytes = b.get();
        for (std::size_t i = 0; i < kBlockBytes; i += 64) bytes[i] = 1;
    }
    auto kept = std::make_unique<char[]>(kBlockBytes);
    static_cast<volatile char*>(kept.get())[0] = 1;
    for (auto& b : blocks) b.reset();
    const long before = residentKb();
    engine::returnFreedMemory();
    const long after = residentKb();
    EXPECT_LT(after, before - 32 * 1024) << "resident " << before << " KB before, " << after << " KB after";
}

}  // namespace
