/*
 * Builds the file names of saved pictures and takes them apart again: nameIn reads back the typed
 * part, isSavedPicture checks what stands before it. Building a name checks nothing, so a typed
 * name has to pass safe before its file name is used.
 */
#include "gallery/PictureNaming.h"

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

// C0 controls and DEL as bytes, C1 controls as their UTF-8 form (0xC2 0x80 to 0xC2 0x9F).
bool holdsControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for controls below
        // 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // The lead byte decides: "À" is 0xC3 0x80 and is accepted, while 0xC2 0x80 is a control.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

bool PictureNaming::safe(const std::string& typed, const std::string& fileName) {
    return typed.find_first_of("/\\?") == std::string::npos && !holdsControl(typed) &&
           fileName.size() <= kMaxFileName;
}

bool PictureNaming::isSavedPicture(const std::string& product, std::string_view fileName) {
    if (!fileName.starts_with(product)) return false;
    std::string_view rest = fileName.substr(product.size());
    if (rest.starts_with("Girl"))
        rest.remove_prefix(4);
    else if (rest.starts_with("Boy"))
        rest.remove_prefix(3);
    else
        return false;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // The size check comes before the index, as the digits may run to the end of the name.
    return digits > 0 && digits < rest.size() && rest[digits] == '?';
}
