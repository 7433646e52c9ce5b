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
    return std::string(rest.substr(0, rest.find('?')));
}

bool PictureNaming::safe(const std::string& typed, const std::string& fileName) {
    return typed.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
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
    return digits > 0 && digits < rest.size() && rest[digits] == '?';
}
