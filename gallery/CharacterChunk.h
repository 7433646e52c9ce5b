#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gallery/CharacterRecord.h"
#include "platform/engine/Result.h"
#include "platform/render/Png.h"

class GameManager;

// A character as its picture carries it: the kind word, the 27 record values exactly as the
// store holds them (an option number or a colour code each, in record order), the boy's look
// and the name the player typed. The store stays what the game reads; this is a copy that
// travels with the file, so that a picture brought in from elsewhere becomes a saved character.
struct CarriedCharacter {
    using Value = std::variant<int, std::string>;

    std::string kind;  // "Girl" or "Boy"
    std::vector<Value> values;  // one per field of CharacterRecord::fields()
    std::string look;  // the boy's look (BoyLook); empty for a girl
    std::string name;

    static CarriedCharacter ofOutfit(const std::string& kind, const GameManager& outfit, std::string look,
                                     std::string name);
    bool operator==(const CarriedCharacter&) const = default;
};

// What an option, colour, look or name of a carried character may be in this game: the number
// of options of each category, by category number (0 for a category without a layer that the
// editor changes, or beyond the list: only -1, nothing chosen, is in range there) and the number
// of pictures of each layer of the boy's figure.
struct CharacterLimits {
    std::vector<int> optionCount;
    std::vector<std::size_t> boyLayerPictures;
    // The most characters a name may have, as the name box takes them (0: no limit).
    std::size_t nameLetters = 0;
};

// The picture's text chunk that carries a character: an iTXt chunk under kKeyword holding one
// JSON object, at most kMaxBytes long:
//
//   {"format":"DressUp character","version":1,"kind":"Girl","name":"Anna",
//    "record":{"P":2,"PC":"110043002",...,"BackGColor":"255255255"},"look":""}
//
// A reader takes only its own version: a later one may mean other fields.
class CharacterChunk {
public:
    static constexpr const char* kKeyword = "DressUp character";
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxBytes = 4096;

    static std::string encode(const CarriedCharacter& character);
    // The text chunk to write into a picture of the character; empty when the character would
    // not fit the bound (a name near the file name limit), so that the picture is written without.
    static std::vector<render::PngText> pngText(const CarriedCharacter& character);
    // Reads a chunk's text: its form, version, kind, every field with its type, the look and
    // the name as text. What the values may be is check()'s business.
    // A record without the fields of a category the table adds (a picture made before it was
    // added) carries nothing chosen there; every other field must be there, and no other.
    static engine::Result<CarriedCharacter> decode(std::string_view text,
                                                   const std::vector<CharacterRecord::Field>& fields =
                                                       CharacterRecord::fields());
    // Every option within its category, every colour a colour code, the look within the boy's
    // figure. The name is checked where it is used (the naming rules of a saved picture).
    static engine::Status check(const CarriedCharacter& character, const CharacterLimits& limits,
                                const std::vector<CharacterRecord::Field>& fields = CharacterRecord::fields());
};
