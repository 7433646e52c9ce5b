#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "gallery/CharacterChunk.h"
#include "platform/engine/Result.h"
#include "platform/share/PictureInbox.h"

namespace engine {
class Log;
}
namespace platform {
class Prefs;
class PrefsBatch;
class PrefsCommit;
class Storage;
}  // namespace platform

// Brings a picture from outside into the saved characters. A PNG that carries a character
// (CharacterChunk) becomes a new saved character of its kind, exactly as a save in the game
// makes one: the next number of its kind, its file named by the naming rules (the bytes as they
// came, chunk and all), staged first and named after the commit, and its counter, path key,
// 27 record fields and, for a boy, his look in one commit of the store, with the file's move.
// Its name is kept, or made unique within its kind as a child would see it: "Anna" is taken,
// so "Anna (2)".
//
// Anything else is refused with the reason, and nothing in the store or the folder changes.
// Platform neutral: it takes the file's bytes, wherever they came from.
class CharacterImport {
public:
    // Every chunk but the pixels is held to this, so a damaged length costs little.
    static constexpr std::size_t kMaxChunkBytes = 64 * 1024;

    struct Imported {
        std::string kind;  // "Girl" or "Boy"
        int number = 0;
        std::string name;  // as the gallery shows it
        std::string file;  // in the storage folder
        // The store's commit, under way; the character is saved once it succeeded.
        std::shared_ptr<const platform::PrefsCommit> commit;
    };

    CharacterImport(platform::Prefs& prefs, const platform::Storage& folder, std::string productName,
                  CharacterLimits limits, engine::Log& log);

    // Checks the file and starts the commit that saves its character.
    engine::Result<Imported> bringIn(std::string_view bytes);

    // The character a file carries, every value checked against the limits. Touches nothing.
    static engine::Result<CarriedCharacter> read(std::string_view bytes, const CharacterLimits& limits);
    // The name a character brought in is saved under: its own, or "name (2)", "name (3)"... when
    // a live picture of its kind already shows that name, always within the letters of the name
    // box (CharacterLimits::nameLetters: "Miabella Wonderl" a second time is "Miabella Won (2)").
    // A character that came without a name (a shared picture of one never saved) is named after
    // its kind.
    std::string freeName(const std::string& kind, const std::string& carried);

private:
    engine::Result<int> newNumber(const std::string& kind) const;
    bool folderHoldsNumber(const std::string& kind, int number) const;
    bool nameShown(const std::string& kind, const std::string& name);
    std::string within(const std::string& name, const std::string& suffix) const;
    void writeRecord(platform::PrefsBatch& changes, const CarriedCharacter& character, int number,
                     const std::string& file) const;

    platform::Prefs& prefs_;
    const platform::Storage& folder_;
    std::string product_;
    CharacterLimits limits_;
    engine::Log& log_;
};
