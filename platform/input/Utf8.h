#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace input {

// Text entry counts and deletes characters, not bytes, so a limit or a backspace never leaves
// half a multi-byte character behind. A byte that does not start a well-formed sequence
// counts as one character of its own.
namespace utf8 {

// The byte length of the character that starts at `at` (1 for a malformed byte).
std::size_t charLength(std::string_view text, std::size_t at);
// The number of characters.
std::size_t length(std::string_view text);
// The byte length of the first `chars` characters (all of it when there are fewer).
std::size_t prefixBytes(std::string_view text, std::size_t chars);
// The byte offset where the last character starts (0 for empty text).
std::size_t lastCharStart(std::string_view text);
// The text without control characters (line breaks, tabs, delete), which a one-line field
// does not hold; other characters are kept as they are.
std::string withoutControls(std::string_view text);

}  // namespace utf8
}  // namespace input
