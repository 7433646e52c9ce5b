/*
 * Walks UTF-8 text character by character. A byte that does not begin a complete sequence counts
 * as one character, so each step inside the text advances at least one byte and the loops end on
 * malformed input.
 */
#include "platform/input/Utf8.h"

namespace input::utf8 {

namespace {
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length a lead byte announces; 0 when it cannot start a sequence.
std::size_t announcedLength(unsigned char b) {
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}
}  // namespace

std::size_t charLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const std::size_t n = announcedLength(static_cast<unsigned char>(text[at]));
    // A sequence cut off by the end of the text, such as E2 82, counts as two single bytes.
    if (n <= 1 || at + n > text.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
    return n;
}

std::size_t length(std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(text, at)) ++chars;
    return chars;
}

std::size_t prefixBytes(std::string_view text, std::size_t chars) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < chars && at < text.size(); ++i) at += charLength(text, at);
    return at;
}

// Scans from the front, so its boundaries agree with length(). Empty text gives 0.
std::size_t lastCharStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(text, at)) last = at;
    return last;
}

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Testing single bytes cannot split a character, since multi-byte sequences use only bytes
        // from 0x80 up. Tabs and line breaks go too.
        if (b < 0x20 || b == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace input::utf8
