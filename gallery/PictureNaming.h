#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How saved pictures are named. A picture's file name is the product name, the kind word, the
// record number, "?" and the name the player typed, exactly as typed and without extension
// ("DressUpGirl1?Anna"); the same string is the value of its path key. "?" is the separator:
// wherever a name is read back, only the text between the first and the second "?" counts.
class PictureNaming {
public:
    // Longest file name the file system takes, in bytes.
    static constexpr std::size_t kMaxFileName = 255;

    // Kind word + number + "?" + typed name: the part after the product name.
    static std::string prefix(const std::string& kind, int number, const std::string& typed);
    static std::string fileName(const std::string& product, const std::string& kind, int number,
                                const std::string& typed);
    // The name read back from a file name or path: the second piece when it is split at "?",
    // nothing when it holds no "?".
    static std::optional<std::string> nameIn(std::string_view path);
    // True when the typed name can become part of a file name and be read back as it was
    // typed: no "/" or "\" (the file would go elsewhere), no "?" (the separator: only the text
    // before it would read back), no control character (NUL, tab, carriage return, escape,
    // a line separator: unreadable in lists and logs), no direction character (which shows the
    // text after it turned round), something visible when it is not empty (not only spaces and
    // joiners), and the whole file name within kMaxFileName bytes.
    // Pictures saved earlier under names with a "?" keep them and read back as before.
    static bool safe(const std::string& typed, const std::string& fileName);
    // True for the file name of a saved picture: product name, kind word, digits, "?".
    static bool isSavedPicture(const std::string& product, std::string_view fileName);
};
