#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Result.h"

class GameManager;
namespace platform {
class Prefs;
class PrefsBatch;
}  // namespace platform

// The saved-character record in the store: 27 values under keys of the form kind word, record
// number, field code ("Girl12SCARC"), the picture path key that links the number to its file
// ("GirlPath12"), and the per-kind counters of allocated numbers ("GirlNum"). A record is always
// written whole in one commit, with its path key and counter.
//
// Record numbers run from 1 to kMaxNumber, so that a counter can always be raised by one; a
// stored counter outside 0 to kMaxNumber is refused, never used.
class CharacterRecord {
public:
    // One field: its code and the outfit field of GameManager it holds, an option number or a
    // colour code (exactly one of the two is set).
    struct Field {
        const char* code;
        int GameManager::*option;
        std::string GameManager::*colour;
    };
    static constexpr std::size_t kFieldCount = 27;
    // The fields in the order they are written; the first 25 are the layers' options and
    // colours, the last two the skin and background colours.
    static const std::array<Field, kFieldCount>& fields();
    static constexpr std::size_t kLayerFieldCount = 25;

    // One step of a restore: the option field, the category it is replayed under and the colour
    // field applied after it (null when the layer has none).
    struct RestoreStep {
        const char* option;
        int category;
        const char* colour;
    };
    static const std::array<RestoreStep, 15>& restoreOrder();
    static constexpr const char* kSkinCode = "BaseColor";
    static constexpr const char* kBackgroundColourCode = "BackGColor";
    static constexpr int kBackgroundCategory = 6;

    static constexpr int kMaxNumber = 2147483646;

    // "Girl" for character kind 1, "Boy" for every other kind.
    static std::string kindWord(int character);
    static std::string key(const std::string& kind, int number, const std::string& code);
    static std::string pathKey(const std::string& kind, int number);
    static std::string pathPrefix(const std::string& kind);  // "GirlPath"
    static std::string counterKey(const std::string& kind);
    static bool validNumber(int number) { return number >= 1 && number <= kMaxNumber; }

    // The kind's counter, or why its stored value cannot be one.
    static engine::Result<int> counter(platform::Prefs& prefs, const std::string& kind);
    // The numbers that have a path key, in ascending order: the saved pictures there are,
    // whatever the counter says.
    static std::vector<int> numbersWithPath(platform::Prefs& prefs, const std::string& kind);

    // Writes the 27 fields of the outfit under the number.
    static void write(platform::PrefsBatch& batch, const std::string& kind, int number, const GameManager& outfit);
    // Leaves the record in its deleted form: the 25 layer fields hold the integer -1, the two
    // colour codes stay, and the path key is gone.
    static void writeDeleted(platform::PrefsBatch& batch, const std::string& kind, int number);
};
