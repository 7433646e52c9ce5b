/*
 * Checks how command-line arguments become app::Options, calling parseOptions directly without
 * starting the game. Tables of values cover the accepted limits and the refusals, and each refusal
 * must carry an error that names the option at fault.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, SecondsMustBeAFiniteTimeThatEnds) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // "inf" and "nan" are spellings that the standard number parsers accept, so they need a
    // refusal of their own. "2s" shows that trailing text is not ignored, and 0 is the lowest time
    // allowed.
    for (const Case c : {Case{"2", true}, Case{"0", true}, Case{"1.5", true}, Case{"inf", false},
                         Case{"nan", false}, Case{"-1", false}, Case{"2s", false}, Case{"", false}}) {
        SCOPED_TRACE(c.value);
        const auto options = app::parseOptions({"--seconds", c.value});
        EXPECT_EQ(options.ok(), c.accepted) << options.error();
        if (!c.accepted) {
            EXPECT_NE(options.error().find("--seconds"), std::string::npos) << options.error();
        }
    }
}

TEST(Options, EveryImportIsKeptInItsOrder) {
    const auto options = app::parseOptions({"--import", "a.png", "--headless", "--import", "b c.png"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->imports, (std::vector<std::string>{"a.png", "b c.png"}));
    // The option comes last, with no value after it.
    const auto missing = app::parseOptions({"--import"});
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("--import"), std::string::npos) << missing.error();
}

TEST(Options, SizeOutsideTheAllowedRangeIsRefusedNamingTheRange) {
    struct Case {
        const char* value;
        int width;  // 0: refused
        int height;
    };
    // Both limits are inclusive: 16x8192 passes, while 15 and 8193 each miss by one.
    for (const Case c : {Case{"720x1280", 720, 1280}, Case{"16x8192", 16, 8192}, Case{"10x10", 0, 0},
                         Case{"1080x15", 0, 0}, Case{"8193x1920", 0, 0}, Case{"1080", 0, 0},
                         Case{"1080x1920px", 0, 0}, Case{"-1080x1920", 0, 0}}) {
        SCOPED_TRACE(c.value);
        const auto options = app::parseOptions({"--size", c.value});
        // Stops the test on a mismatch, so the branches below can rely on the expected outcome.
        ASSERT_EQ(options.ok(), c.width != 0) << options.error();
        if (options) {
            EXPECT_EQ(options->width, c.width);
            EXPECT_EQ(options->height, c.height);
        } else {
            EXPECT_EQ(options.error(), std::string("bad --size ") + c.value + ": WxH, each side 16 to 8192 pixels");
        }
    }
}

}  // namespace
