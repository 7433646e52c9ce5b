#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Result.h"

class CategoryTable;
class GameManager;
namespace platform {
class Prefs;
class PrefsBatch;
}  // namespace platform

// The saved-character record in the store: 27 values (one or two per category of the category
// table, and the skin) under keys of the form kind word, record
// number, field code ("Girl12SCARC"), the picture path key that links the number to its file
// ("GirlPath12"), and the per-kind counters of allocated numbers ("GirlNum"). A record is always
// written whole in one commit, with its path key and counter.
//
// Record numbers run from 1 to kMaxNumber, so that a counter can always be raised by one; a
// stored counter outside 0 to kMaxNumber is refused, never used.
class CharacterRecord {
public:
    // One field: its code, its category (-1 for the skin) and where the outfit holds it: an
    // option number or a colour code. The member pointers are the declared fields of GameManager
    // (both null for a category that has none; optionIn and colourIn of editor/OutfitFields.h
    // reach every one).
    struct Field {
        const char* code;
        int GameManager::*option;
        std::string GameManager::*colour;
        int category;
        bool holdsColour;

        // A category the table adds has no declared field: a record or picture made before it
        // was added holds nothing of it.
        bool ofAddedCategory() const { return category >= 0 && !option && !colour; }
        int optionIn(const GameManager& outfit) const;
        std::string colourIn(const GameManager& outfit) const;
        void set(GameManager& outfit, int value) const;
        void set(GameManager& outfit, const std::string& value) const;
    };
    // The fields in the order they are written, as the category table gives them: each category
    // of the record order with its colour after it, then the skin, then the colours written last
    // (the background's). The layer fields come first: every field but the skin and those last.
    static const std::vector<Field>& fields();
    static std::vector<Field> fieldsOf(const CategoryTable& table);
    static std::size_t layerFieldCount(const std::vector<Field>& fields = CharacterRecord::fields());

    // One step of a restore: the option field, the category it is replayed under and the colour
    // field applied after it (null when the layer has none, or its colour comes last).
    struct RestoreStep {
        const char* option;
        int category;
        const char* colour;
        // What a record without the option field reads: 0 (option 0 is replayed), but nothing for
        // a category the table adds, which records saved before it was added lack.
        int ifMissing;
    };
    static const std::vector<RestoreStep>& restoreOrder();
    static std::vector<RestoreStep> restoreOrderOf(const CategoryTable& table);

    static constexpr int kMaxNumber = 2147483646;

    static std::string key(const std::string& kind, int number, const std::string& code);
    static std::string pathKey(const std::string& kind, int number);
    static std::string pathPrefix(const std::string& kind);  // "GirlPath"
    static std::string counterKey(const std::string& kind);
    static bool validNumber(int number) { return number >= 1 && number <= kMaxNumber; }

    // The kind's counter, or why its stored value cannot be one.
    static engine::Result<int> counter(platform::Prefs& prefs, const std::string& kind);
    // The numbers that have a path key, in ascending order: the saved pictures there are,
    // whatever the counter says.
    // The store keeps an index of them, so neither walks the records.
    static std::vector<int> numbersWithPath(platform::Prefs& prefs, const std::string& kind);
    // The highest of them; nothing when the kind has none.
    static std::optional<int> highestWithPath(platform::Prefs& prefs, const std::string& kind);

    // Writes the fields of the outfit (27 in the game's table) under the number.
    static void write(platform::PrefsBatch& batch, const std::string& kind, int number, const GameManager& outfit,
                      const std::vector<Field>& fields = CharacterRecord::fields());
    // Leaves the record in its deleted form: the layer fields (25) hold the integer -1, the skin
    // and background colour codes stay, and the path key is gone.
    static void writeDeleted(platform::PrefsBatch& batch, const std::string& kind, int number,
                             const std::vector<Field>& fields = CharacterRecord::fields());
};
