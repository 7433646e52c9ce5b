/*
 * Keeps a list of file moves and turns it into one string and back. writeTo puts the string into
 * the batch of a commit, and settle carries the moves out on the storage. settleLeftOver takes the
 * other path: it reads the string from the store, rebuilds the list with parse and runs the same
 * settle, so both paths follow the same rules.
 */
#include "gallery/PictureJournal.h"

#include <algorithm>

#include "gallery/CharacterRecord.h"
#include "model/CharacterKind.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/storage/Storage.h"

namespace {

// File names never hold NUL, so it separates them unambiguously; each move is its verb and
// its files.
constexpr char kSeparator = '\0';
// These words are stored in the player's prefs: if one changes, parse no longer knows the moves
// written before the change.
constexpr const char* kPlace = "place";
constexpr const char* kRemove = "remove";

// Each separator ends a piece, so the last one adds no empty piece: "remove", NUL, "Girl1?Anna",
// NUL gives two pieces. Two separators in a row do give an empty one.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(kSeparator, at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

void PictureJournal::place(std::string staged, std::string name) { moves_.push_back({std::move(staged), std::move(name)}); }

void PictureJournal::remove(std::string name) { moves_.push_back({{}, std::move(name)}); }

// With no moves this still writes an empty text, which clears the moves of an earlier commit;
// parse reads it as an empty journal.
void PictureJournal::writeTo(platform::PrefsBatch& batch) const {
    std::string text;
    for (const Move& move : moves_) {
        if (move.staged.empty())
            text += std::string(kRemove) + kSeparator + move.name + kSeparator;
        else
            text += std::string(kPlace) + kSeparator + move.staged + kSeparator + move.name + kSeparator;
    }
    batch.setString(kKey, text);
}

engine::Status PictureJournal::settle(const platform::Storage& storage, const std::vector<std::string>& named) const {
    engine::Status outcome;
    for (const Move& move : moves_) {
        engine::Status done;
        if (!move.staged.empty()) {
            if (storage.isStaged(move.staged)) done = storage.place(move.staged, move.name);
        } else if (std::find(named.begin(), named.end(), move.name) == named.end() && storage.exists(move.name)) {
            done = storage.remove(move.name);
        }
        // A failed move does not stop those after it; the first error is the one returned.
        if (!done && outcome) outcome = done;
    }
    return outcome;
}

// Reads a verb and then its files, two for a place and one for a removal. Moves read before the
// first word that does not fit are kept.
PictureJournal PictureJournal::parse(const std::string& text) {
    PictureJournal journal;
    const std::vector<std::string> words = pieces(text);
    for (std::size_t i = 0; i < words.size();) {
        // The source must have the name of a temporary file, so a damaged text cannot rename a
        // saved picture.
        if (words[i] == kPlace && i + 2 < words.size() && platform::Storage::isTemporary(words[i + 1])) {
            journal.place(words[i + 1], words[i + 2]);
            i += 3;
        } else if (words[i] == kRemove && i + 1 < words.size()) {
            journal.remove(words[i + 1]);
            i += 2;
        } else {
            break;  // not written by this game: nothing of it is trusted
        }
    }
    return journal;
}

std::vector<std::string> PictureJournal::namedFiles(platform::Prefs& prefs) {
    std::vector<std::string> files;
    for (CharacterKind kind : kStoredKinds)
        for (const std::string& key : prefs.keysStartingWith(CharacterRecord::pathPrefix(std::string(kindWord(kind)))))
            files.push_back(prefs.getString(key));
    return files;
}

// The key goes only after every move has succeeded. After a failure it stays, and the next start
// runs the whole list again, passing over the moves already done.
void PictureJournal::settleLeftOver(platform::Prefs& prefs, const platform::Storage& storage, engine::Log& log) {
    if (!prefs.hasKey(kKey)) return;
    const PictureJournal journal = parse(prefs.getString(kKey));
    if (const engine::Status settled = journal.settle(storage, namedFiles(prefs)); !settled)
        log.write("saved pictures: cannot finish the moves of the last save: " + settled.error());
    else if (prefs.writable())
        prefs.deleteKey(kKey);
}
