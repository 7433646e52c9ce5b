#pragma once

#include <string>
#include <string_view>

namespace engine {

// Reads the whole text as a finite decimal number, as std::from_chars reads a double: an
// optional '-', digits with an optional fraction and exponent; no leading blank, '+', hex form,
// "inf" or "nan", nothing after the number, nothing beyond double's range. False leaves `out`
// unchanged. (The browser build's C++ library has no floating-point from_chars.)
bool parseFiniteDouble(std::string_view text, double& out);

// The shortest text that reads back as exactly `value` ("0.1", "2.5", "1e+10").
std::string formatShortest(float value);

}  // namespace engine
