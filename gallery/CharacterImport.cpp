#include "gallery/CharacterImport.h"

#include <algorithm>

#include "gallery/BoyLook.h"
#include "gallery/PictureJournal.h"
#include "gallery/PictureNaming.h"
#include "model/CharacterKind.h"
#include "platform/engine/Log.h"
#include "platform/input/Utf8.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PngText.h"
#include "platform/storage/Storage.h"

namespace {

// More suffixes than that would mean a name used hundreds of times; the kind word then serves.
constexpr int kMostSuffixes = 1000;

bool blank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

CharacterImport::CharacterImport(platform::Prefs& prefs, const platform::Storage& folder, std::string productName,
                             CharacterLimits limits, engine::Log& log)
    : prefs_(prefs), folder_(folder), product_(std::move(productName)), limits_(std::move(limits)), log_(log) {}

engine::Result<CarriedCharacter> CharacterImport::read(std::string_view bytes, const CharacterLimits& limits) {
    // Larger files are refused before they are looked at (the inbox does not read them either).
    if (bytes.size() > platform::PictureInbox::kMaxFileBytes)
        return engine::fail(platform::PictureInbox::tooLarge(bytes.size()));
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

engine::Result<CharacterImport::Imported> CharacterImport::bringIn(std::string_view bytes) {
    engine::Result<CarriedCharacter> character = read(bytes, limits_);
    if (!character) return engine::fail(character.error());
    const std::string& kind = character->kind;
    // The rules of a typed name hold for it, "?" included (the game writes none into a picture:
    // a name read back stops before one); none at all is a shared picture of a character never
    // saved.
    const std::string& carried = character->name;
    if (!carried.empty() && (blank(carried) || !PictureNaming::safe(carried, product_ + kind + "1?" + carried)))
        return engine::fail("its name \"" + carried + "\" cannot be part of a file name");
    if (!prefs_.writable()) return engine::fail("the store cannot be written (" + prefs_.writability().error() + ")");
    const engine::Result<int> number = newNumber(kind);
    if (!number) return engine::fail(number.error());
    const std::string name = freeName(kind, carried);
    const std::string file = PictureNaming::fileName(product_, kind, *number, name);
    if (!PictureNaming::safe(name, file)) return engine::fail("the name " + name + " makes too long a file name");

    engine::Result<std::string> staged = folder_.stage(bytes);
    if (!staged) return engine::fail("cannot write the picture: " + staged.error());
    platform::PrefsBatch changes;
    writeRecord(changes, *character, *number, file);
    PictureJournal moves;
    moves.place(*staged, file);
    moves.writeTo(changes);
    // A save confirmed before this commit is on disk takes the number after this one.
    prefs_.setInt(CharacterRecord::counterKey(kind), *number);
    const platform::Storage* folder = &folder_;
    engine::Log* log = &log_;
    auto settled = std::make_shared<engine::Status>();
    std::vector<std::string> named = PictureJournal::namedFiles(prefs_);
    auto commit = prefs_.commit(
        std::move(changes), [folder, moves, named = std::move(named), settled] { *settled = moves.settle(*folder, named); },
        [folder, staged = *staged, settled, log](const platform::PrefsCommit& done) {
            if (!done.succeeded()) static_cast<void>(folder->discard(staged));
            if (!settled->ok()) log->write("saved pictures: " + settled->error());
        });
    return Imported{kind, *number, name, file, std::move(commit)};
}

// As a save numbers a new picture: above the counter and every number with a path key, and
// past a number that a file in the folder carries (one left by a run that never committed it).
engine::Result<int> CharacterImport::newNumber(const std::string& kind) const {
    const engine::Result<int> counter = CharacterRecord::counter(prefs_, kind);
    if (!counter) return engine::fail("no number for a new picture: " + counter.error());
    int n = *counter;
    const std::vector<int> saved = CharacterRecord::numbersWithPath(prefs_, kind);
    if (!saved.empty()) n = std::max(n, saved.back());
    for (;;) {
        if (n >= CharacterRecord::kMaxNumber) return engine::fail("no number is left for another " + kind);
        ++n;
        if (!folderHoldsNumber(kind, n)) return n;
    }
}

bool CharacterImport::folderHoldsNumber(const std::string& kind, int number) const {
    const std::string prefix = PictureNaming::fileName(product_, kind, number, "");
    for (const std::string& file : folder_.list())
        if (file.starts_with(prefix)) return true;
    return false;
}

std::string CharacterImport::freeName(const std::string& kind, const std::string& carried) {
    const std::string own = within(carried.empty() ? kind : carried, "");
    if (!nameShown(kind, own)) return own;
    for (int suffix = 2; suffix < kMostSuffixes; ++suffix) {
        std::string candidate = within(own, " (" + std::to_string(suffix) + ")");
        if (!nameShown(kind, candidate)) return candidate;
    }
    return within(kind, " (" + std::to_string(prefs_.getInt(CharacterRecord::counterKey(kind)) + 1) + ")");
}

// The name and the suffix within the letters the name box takes: the name loses letters from
// its end (and the spaces that then end it), the suffix stays whole.
std::string CharacterImport::within(const std::string& name, const std::string& suffix) const {
    const std::size_t most = limits_.nameLetters;
    const std::size_t suffixLetters = input::utf8::length(suffix);
    if (most == 0 || input::utf8::length(name) + suffixLetters <= most) return name + suffix;
    std::string cut = name.substr(0, input::utf8::prefixBytes(name, most > suffixLetters ? most - suffixLetters : 0));
    cut.erase(cut.find_last_not_of(' ') + 1);
    return cut + suffix;
}

// As the save's name check: the live pictures of the kind, by the name read back from their
// path keys.
bool CharacterImport::nameShown(const std::string& kind, const std::string& name) {
    for (int number : CharacterRecord::numbersWithPath(prefs_, kind)) {
        const std::string path = prefs_.getString(CharacterRecord::pathKey(kind, number));
        if (path.find(product_) != std::string::npos && PictureNaming::nameIn(path) == name) return true;
    }
    return false;
}

void CharacterImport::writeRecord(platform::PrefsBatch& changes, const CarriedCharacter& character, int number,
                                const std::string& file) const {
    const std::string& kind = character.kind;
    changes.setInt(CharacterRecord::counterKey(kind), number);
    changes.setString(CharacterRecord::pathKey(kind, number), file);
    const std::vector<CharacterRecord::Field>& fields = CharacterRecord::fields();
    for (std::size_t i = 0; i < fields.size() && i < character.values.size(); ++i) {
        const std::string key = CharacterRecord::key(kind, number, fields[i].code);
        if (const int* option = std::get_if<int>(&character.values[i]))
            changes.setInt(key, *option);
        else
            changes.setString(key, std::get<std::string>(character.values[i]));
    }
    if (storedKind(kind) != CharacterKind::Girl) changes.setString(CharacterRecord::key(kind, number, BoyLook::kCode), character.look);
}
