#include "gallery/PictureNaming.h"

#include <algorithm>
#include <utility>

#include "model/CharacterKind.h"

std::string PictureNaming::prefix(const std::string& kind, int number, const std::string& typed) {
    return kind + std::to_string(number) + "?" + typed;
}

std::string PictureNaming::fileName(const std::string& product, const std::string& kind, int number,
                                    const std::string& typed) {
    return product + prefix(kind, number, typed);
}

std::optional<std::string> PictureNaming::nameIn(std::string_view path) {
    const auto first = path.find('?');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view rest = path.substr(first + 1);
    // "DressUpGirl1?An?na" gives "An"; without a second "?" find returns npos and substr takes all
    // the rest.
    return std::string(rest.substr(0, rest.find('?')));
}

namespace {

// The code point that starts at `at` and its length in bytes; a byte that does not start a
// well-formed sequence stands for itself (and shows as something).
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length <= 1 || at + length > text.size()) return {lead, 1};
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {lead, 1};
        point = point << 6 | (next & 0x3F);
    }
    return {point, length};
}

bool inRange(char32_t c, char32_t from, char32_t to) { return c >= from && c <= to; }

// C0 controls, DEL and C1 controls; the line and paragraph separators, which break a line as a
// line feed does; and the direction marks, embeddings, overrides and isolates, which turn the
// text after them round ("Anna" + U+202E + "gnp.exe" reads as another name than it is).
bool isControl(char32_t c) {
    return c < 0x20 || inRange(c, 0x7F, 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || inRange(c, 0x202A, 0x202E) || inRange(c, 0x2066, 0x2069);
}

// Spaces and the characters that draw nothing by themselves (joiners, soft hyphens, variation
// selectors, fillers, tags): a name made only of them shows nothing under its tile.
bool showsNothing(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || inRange(c, 0x2000, 0x200F) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xAD || c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           inRange(c, 0x180B, 0x180F) || inRange(c, 0x2060, 0x206F) || c == 0x3164 || inRange(c, 0xFE00, 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || inRange(c, 0xFFF9, 0xFFFB) || inRange(c, 0x1BCA0, 0x1BCA3) ||
           inRange(c, 0x1D173, 0x1D17A) || inRange(c, 0xE0000, 0xE0FFF);
}

}  // namespace

bool PictureNaming::safe(const std::string& typed, const std::string& fileName) {
    if (typed.find_first_of("/\\?") != std::string::npos || fileName.size() > kMaxFileName) return false;
    bool shows = false;
    for (std::size_t at = 0; at < typed.size();) {
        const auto [point, length] = codePointAt(typed, at);
        if (isControl(point)) return false;
        shows = shows || !showsNothing(point);
        at += length;
    }
    return shows || typed.empty();
}

bool PictureNaming::isSavedPicture(const std::string& product, std::string_view fileName) {
    if (!fileName.starts_with(product)) return false;
    std::string_view rest = fileName.substr(product.size());
    const auto word = std::find_if(kStoredKinds.begin(), kStoredKinds.end(),
                                   [&](CharacterKind kind) { return rest.starts_with(kindWord(kind)); });
    if (word == kStoredKinds.end()) return false;
    rest.remove_prefix(kindWord(*word).size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    return digits > 0 && digits < rest.size() && rest[digits] == '?';
}
