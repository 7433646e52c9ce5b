#pragma once

// The saved pictures of a long-played game, for the benchmarks: `count` girls, each a picture
// file (a hard link of one picture, so one file's disk), its thumbnail, and its store record as
// a save writes it: the path key, the 27 record fields and the counter, 28 keys a picture.

#include <filesystem>
#include <string>

#include "editor/GameManager.h"
#include "gallery/CharacterRecord.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"

namespace benchsupport {

// Needs `storage`/original and `storage`/thumbnails/original.
inline void linkSavedPictures(const std::string& storage, int count) {
    engine::Log log(false);
    platform::SqlitePrefs prefs(storage + "/prefs.sqlite3", log);
    for (int n = 1; n <= count; ++n) {
        const std::string name = "DressUpGirl" + std::to_string(n) + "?Picture " + std::to_string(n);
        std::filesystem::create_hard_link(storage + "/original", storage + "/" + name);
        std::filesystem::create_hard_link(storage + "/thumbnails/original", storage + "/thumbnails/" + name);
        for (const CharacterRecord::Field& field : CharacterRecord::fields()) {
            const std::string key = CharacterRecord::key("Girl", n, field.code);
            if (field.holdsColour)
                prefs.setString(key, GameManager::kUntinted);
            else
                prefs.setInt(key, 1);
        }
        prefs.setString(CharacterRecord::pathKey("Girl", n), name);
        if (n % 500 == 0) prefs.endFrame();  // frames of a few hundred records, as a long setup would
    }
    prefs.setInt(CharacterRecord::counterKey("Girl"), count);
    prefs.flush();
}

}  // namespace benchsupport
