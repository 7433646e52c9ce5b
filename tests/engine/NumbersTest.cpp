#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/Numbers.h"

namespace {

// The reading the browser build uses must agree with std::from_chars, which the desktop's
// library has, on every form a layout, a script or a flag may hold.
TEST(Numbers, ReadsTheFormsFromCharsReadsAndRefusesTheRest) {
    for (const std::string text :
         {"0", "1", "-2", "1.5", "-0.25", ".5", "5.", "1e3", "1E-3", "1e+3", "123456789.125", "+1", " 1", "1 ",
          "0x10", "0x1p3", "inf", "-inf", "infinity", "nan", "1e999", "-1e999", "", "-", ".", "e5", "1.2.3",
          "1e", "1,5", "--1", "1-"}) {
        SCOPED_TRACE("text: '" + text + "'");
        double expected = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
        const bool fromCharsReads = r.ec == std::errc{} && r.ptr == text.data() + text.size() && std::isfinite(expected);
        double got = -7;
        const bool read = engine::parseFiniteDouble(text, got);
        EXPECT_EQ(read, fromCharsReads);
        if (read && fromCharsReads) {
            EXPECT_EQ(got, expected);
        }
        if (!read) {
            EXPECT_EQ(got, -7) << "a refused text leaves the value alone";
        }
    }
}

// Field values are shown in this form (script expectations, messages); each reads back exactly.
TEST(Numbers, TheShortestFormReadsBackAsTheSameFloat) {
    for (const float v : {0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 123456.7f, 1e10f, 1e-7f, 3.4e38f, -0.0f}) {
        const std::string text = engine::formatShortest(v);
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        EXPECT_LE(text.size(), std::string(buf, r.ptr).size() + 1) << text << " is longer than it need be";
    }
}

}  // namespace
