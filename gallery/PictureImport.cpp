#include "gallery/PictureImport.h"

#include <limits>

#include "gallery/BoyLook.h"
#include "gallery/PictureNaming.h"
#include "platform/input/Utf8.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PngText.h"
#include "platform/storage/Storage.h"

namespace {

// More suffixes than that would mean a name used hundreds of times; the kind word then serves.
constexpr int kMostSuffixes = 1000;

std::string visibleName(const std::string& typed) {
    // The name read back from a file name: the text before a "?" of the typed name.
    return PictureNaming::nameIn("?" + typed).value_or(typed);
}

}  // namespace

PictureImport::PictureImport(platform::Prefs& prefs, const platform::Storage& folder, std::string productName,
                             CharacterLimits limits)
    : prefs_(prefs), folder_(folder), product_(std::move(productName)), limits_(std::move(limits)) {}

engine::Result<CarriedCharacter> PictureImport::read(std::string_view bytes, const CharacterLimits& limits) {
    if (bytes.size() > kMaxFileBytes)
        return engine::fail("the file holds " + std::to_string(bytes.size()) + " bytes, beyond the limit of " +
                            std::to_string(kMaxFileBytes));
    engine::Result<std::optional<std::string>> text =
        render::readPngText(bytes, CharacterChunk::kKeyword, CharacterChunk::kMaxBytes, kMaxChunkBytes);
    if (!text) return engine::fail(text.error());
    if (!*text) return engine::fail("the picture carries no character");
    engine::Result<CarriedCharacter> character = CharacterChunk::decode(**text);
    if (!character) return character;
    if (engine::Status checked = CharacterChunk::check(*character, limits); !checked)
        return engine::fail(checked.error());
    return character;
}

engine::Result<PictureImport::Imported> PictureImport::bringIn(std::string_view bytes) {
    engine::Result<CarriedCharacter> character = read(bytes, limits_);
    if (!character) return engine::fail(character.error());
    const std::string& kind = character->kind;
    const engine::Result<int> counter = CharacterRecord::counter(prefs_, kind);
    if (!counter) return engine::fail(counter.error());
    if (*counter >= CharacterRecord::kMaxNumber) return engine::fail("no number is left for another " + kind);
    const int number = *counter + 1;
    // Only the text before a "?" reads back, and a new name holds none: that text is the name.
    const std::string carried = visibleName(character->name);
    if (engine::Status usable = checkName(kind, number, carried); !usable) return engine::fail(usable.error());
    const std::string name = freeName(kind, carried);
    const std::string file = PictureNaming::fileName(product_, kind, number, name);
    if (!PictureNaming::safe(name, file)) return engine::fail("the name " + name + " makes too long a file name");

    if (folder_.exists(file)) return engine::fail("a picture " + file + " is there already");
    if (engine::Status written = folder_.write(file, bytes); !written)
        return engine::fail("cannot write " + file + ": " + written.error());
    writeRecord(*character, number, file);
    return Imported{kind, number, visibleName(name), file};
}

// The rules of a name typed at a save, and no control characters: a name from outside was
// never typed into the one-line field, which holds none.
engine::Status PictureImport::checkName(const std::string& kind, int number, const std::string& name) const {
    if (name.empty()) return {};
    if (input::utf8::withoutControls(name) != name) return engine::fail("its name holds control characters");
    if (!PictureNaming::safe(name, PictureNaming::fileName(product_, kind, number, name)))
        return engine::fail("its name \"" + name + "\" cannot be part of a file name");
    return {};
}

std::string PictureImport::freeName(const std::string& kind, const std::string& carried) {
    const std::string own = carried.empty() ? kind : carried;
    if (!nameShown(kind, visibleName(own))) return own;
    const std::string stem = visibleName(own);
    for (int suffix = 2; suffix < kMostSuffixes; ++suffix) {
        std::string candidate = stem + " (" + std::to_string(suffix) + ")";
        if (!nameShown(kind, candidate)) return candidate;
    }
    return kind + " (" + std::to_string(prefs_.getInt(CharacterRecord::counterKey(kind)) + 1) + ")";
}

// As the save's name check: the live pictures of the kind, by the name read back from their
// path keys.
bool PictureImport::nameShown(const std::string& kind, const std::string& name) {
    for (const int i : CharacterRecord::numbersWithPath(prefs_, kind)) {
        const std::string path = prefs_.getString(CharacterRecord::pathKey(kind, i));
        if (path.find(product_) == std::string::npos) continue;
        if (PictureNaming::nameIn(path) == name) return true;
    }
    return false;
}

// All in one frame: the store commits the counter, the path key and the record together.
void PictureImport::writeRecord(const CarriedCharacter& character, int number, const std::string& file) {
    const std::string& kind = character.kind;
    prefs_.setInt(CharacterRecord::counterKey(kind), number);
    prefs_.setString(CharacterRecord::pathKey(kind, number), file);
    for (std::size_t i = 0; i < CharacterRecord::kFieldCount; ++i) {
        const std::string key = CharacterRecord::key(kind, number, CharacterRecord::fields()[i].code);
        if (const int* option = std::get_if<int>(&character.values[i]))
            prefs_.setInt(key, *option);
        else
            prefs_.setString(key, std::get<std::string>(character.values[i]));
    }
    if (kind != "Girl") prefs_.setString(CharacterRecord::key(kind, number, BoyLook::kCode), character.look);
}
