/*
 * Checks how engine::Result and engine::Status carry either a value or a reason. Two helper
 * functions that succeed or fail by their argument feed the tests, which look at both outcomes
 * through bool, *, error(), valueOr() and value().
 */
#include "platform/engine/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Succeeded.h"

namespace {

engine::Result<int> half(int n) {
    // Comparing with 0 catches negative odd numbers too, as -3 % 2 is -1 in C++.
    if (n % 2 != 0) return engine::fail(std::to_string(n) + " is odd");
    return n / 2;
}

engine::Status refuseEmpty(const std::string& name) {
    if (name.empty()) return engine::fail("empty name");
    // Empty braces make a Status that stands for success; there is no value to carry.
    return {};
}

}  // namespace

TEST(Result, HoldsTheValueOrTheReason) {
    auto good = half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.error(), "");

    auto bad = half(7);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "7 is odd");
    EXPECT_EQ(bad.valueOr(-1), -1);
}

// The tests' check of a success: it passes for one, and a failure's message says why.
TEST(Result, TheTestsSuccessCheckPassesOnlyForASuccessAndSaysWhyNot) {
    EXPECT_TRUE(testsupport::succeeded(half(8)));
    EXPECT_TRUE(testsupport::succeeded(refuseEmpty("Anna")));
    const ::testing::AssertionResult odd = testsupport::succeeded(half(7));
    EXPECT_FALSE(odd);
    EXPECT_STREQ(odd.message(), "failed: 7 is odd");
    EXPECT_FALSE(testsupport::succeeded(refuseEmpty("")));
}

TEST(Result, AStringValueIsNotTakenForAnError) {
    engine::Result<std::string> text = std::string("bytes");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "bytes");
    engine::Result<std::string> failed = engine::fail("disk full");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");
}

TEST(Result, StatusAndMoveOnlyValues) {
    EXPECT_TRUE(refuseEmpty("Anna"));
    auto refused = refuseEmpty("");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "empty name");

    engine::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    // A unique_ptr cannot be copied, so the Result is moved from and value() hands the pointer
    // out.
    std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 3);
}
