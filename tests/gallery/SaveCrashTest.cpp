#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "gallery/PictureNaming.h"
#include "platform/render/Png.h"
#include "tests/gallery/SaveScene.h"
#include "tests/support/KillHarness.h"

namespace {

// Every field of a save holds a value made from the save's id, and its picture is painted in a
// colour made from it too: a record whose fields come from two saves, or a picture of another
// save than its record, shows it.
int optionValue(int id, int field) { return id * 100 + field; }
std::string colourValue(int id, int field) {
    char code[16];
    std::snprintf(code, sizeof code, "%09d", id * 100 + field);
    return code;
}
engine::Color paintOf(int id) { return {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 90, 255}; }

void dressForSave(GameManager& outfit, int id) {
    int field = 0;
    for (const CharacterRecord::Field& f : CharacterRecord::fields()) {
        if (!f.holdsColour)
            f.set(outfit, optionValue(id, field));
        else
            f.set(outfit, colourValue(id, field));
        ++field;
    }
}

// Deletes a picture as its tile's delete button does.
void deletePicture(gallerytest::SaveScene& s, int number) {
    engine::GameObject& tile = s.m.engine->instantiate(*s.tileTemplate, s.container);
    auto* click = tile.getComponent<ClickPicture>();
    click->name = "Girl" + std::to_string(number);
    click->Number = number;
    click->path = *s.storage->join(s.prefs().getString(CharacterRecord::pathKey("Girl", number)));
    click->DeletePicture();
    s.prefs().flush();
    s.frame();
}

// The child plays a child saving girls one after another: mostly new pictures, often an
// over-save of a saved one under its name, sometimes a deletion, each reported once done.
void runSaver(const std::string& dir, int report, unsigned seed) {
    // SDL's software renderer on its dummy video driver: a start costs a tenth of a GPU
    // context's, and a thousand starts are what this test is made of.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> action(0, 9);
    gallerytest::SaveScene s({.dir = dir});
    if (!s.capture) _exit(4);
    s.m.cc->character = 1;
    for (std::int32_t done = 1;; ++done) {
        const std::vector<int> saved = CharacterRecord::numbersWithPath(s.prefs(), "Girl");
        const int pick = saved.empty() ? 0 : saved[rng() % saved.size()];
        const int what = action(rng);
        const int id = static_cast<int>(rng() % 1000000) + 1;
        if (what == 0 && pick > 0) {
            deletePicture(s, pick);
        } else {
            std::string name = "N" + std::to_string(id);
            if (what <= 3 && pick > 0) {  // saved over under its own name
                const std::string path = s.prefs().getString(CharacterRecord::pathKey("Girl", pick));
                s.m.shot->EditPic = true;
                s.m.shot->number = pick;
                s.m.shot->EditedName = "Girl" + std::to_string(pick);
                s.m.shot->EditKind = "Girl";
                name = PictureNaming::nameIn(path).value_or(name);
            }
            dressForSave(*s.m.gm, id);
            s.paint(paintOf(id));
            s.save(name);
        }
        testsupport::KillHarness::report(report, done);
    }
}

// What the store holds for one number: nothing, the deleted form, one save's 27 values, or
// anything else (a half-written record).
enum class Held { Nothing, Deleted, OneSave, Mixed };

Held recordOf(platform::Prefs& prefs, int number, int& id) {
    int present = 0, deleted = 0, matching = 0;
    id = -1;
    int field = 0;
    for (const CharacterRecord::Field& f : CharacterRecord::fields()) {
        const std::string key = CharacterRecord::key("Girl", number, f.code);
        if (prefs.hasKey(key)) ++present;
        const bool layer = field < static_cast<int>(CharacterRecord::layerFieldCount());
        if (layer && prefs.getInt(key, 0) == -1) ++deleted;
        if (!f.holdsColour) {
            const int value = prefs.getInt(key, -1);
            if (id < 0 && value >= 0) id = (value - field) / 100;
            if (id >= 0 && value == optionValue(id, field)) ++matching;
        } else if (id >= 0 && prefs.getString(key) == colourValue(id, field)) {
            ++matching;
        }
        ++field;
    }
    if (present == 0) return Held::Nothing;
    if (present != static_cast<int>(CharacterRecord::fields().size())) return Held::Mixed;
    if (matching == static_cast<int>(CharacterRecord::fields().size())) return Held::OneSave;
    if (deleted == static_cast<int>(CharacterRecord::layerFieldCount())) return Held::Deleted;
    return Held::Mixed;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// After a kill and a restart: every allocated number holds one save's whole record or the
// deleted form; a live one has its path key, naming a whole picture of that same save; a deleted
// one has none (no character is hidden); nothing lies above the counter; no temporary file and
// no picture that nothing names is left; and, when asked, the gallery lists exactly the store's
// live pictures.
void checkAfterRestart(const std::string& dir, int kill, bool withGallery) {
    gallerytest::SaveScene s({.dir = dir, .withScreen = false});
    platform::Prefs& prefs = s.prefs();
    for (const std::string& line : s.m.log.lines())
        ASSERT_EQ(line.find("prefs:"), std::string::npos) << line << " after kill " << kill;
    for (const std::string& name : filesIn(dir))
        ASSERT_FALSE(platform::Storage::isTemporary(name)) << name << " left after kill " << kill;

    const int counter = prefs.getInt("GirlNum");
    std::set<std::string> named;
    std::vector<std::string> live;
    for (int n = 1; n <= counter + 3; ++n) {
        int id = -1;
        const Held held = recordOf(prefs, n, id);
        ASSERT_NE(held, Held::Mixed) << "half-written record " << n << " after kill " << kill;
        const std::string pathKey = CharacterRecord::pathKey("Girl", n);
        if (n > counter) {
            ASSERT_EQ(held, Held::Nothing) << n << " above the counter after kill " << kill;
            ASSERT_FALSE(prefs.hasKey(pathKey)) << n << " after kill " << kill;
            continue;
        }
        ASSERT_NE(held, Held::Nothing) << "counter " << counter << " without record " << n << " after kill " << kill;
        ASSERT_EQ(held == Held::OneSave, prefs.hasKey(pathKey))
            << (held == Held::OneSave ? "character hidden: " : "deleted record with a path key: ") << n
            << " after kill " << kill;
        if (held != Held::OneSave) continue;
        const std::string file = prefs.getString(pathKey);
        ASSERT_TRUE(file.starts_with("DressUpGirl" + std::to_string(n) + "?")) << file;
        const engine::Texture picture = gallerytest::pictureIn(*s.storage, file);
        ASSERT_EQ(picture.width, gallerytest::SaveScene::kScreenWidth)
            << file << " missing or not a whole PNG after kill " << kill;
        const engine::Color paint = paintOf(id);
        ASSERT_EQ(picture.rgba[0], paint.r) << file << " shows another save than its record, kill " << kill;
        ASSERT_EQ(picture.rgba[1], paint.g) << file << " shows another save than its record, kill " << kill;
        named.insert(file);
        live.push_back("Girl" + std::to_string(n));
    }
    const std::string product = s.m.engine->settings().productName;
    for (const std::string& name : filesIn(dir)) {
        if (PictureNaming::isSavedPicture(product, name)) {
            ASSERT_TRUE(named.contains(name)) << name << " is named by no path key after kill " << kill;
        }
    }
    if (!withGallery) return;
    // Step after step, as the player scrolling to the end of the list, until one adds nothing.
    for (std::size_t tiles = 0;; tiles = s.tiles().size()) {
        s.m.gallery->MainCalling();
        while (s.showLoad->activeSelf()) s.step(LoadGallery::kStepWait);
        s.finishWrites();
        if (s.tiles().size() == tiles) break;
    }
    ASSERT_EQ(s.tileNames(), live) << "the gallery differs from the store after kill " << kill;
}

// Kill points follow the saver's own progress (tests/support/KillHarness.h), so they land in
// every part of a save (its capture, its commit, the picture taking its name) and of a deletion
// whatever the disk's speed. A new folder every kKillsPerFolder kills keeps the gallery short.
TEST(SaveCrash, KilledSavesOverSavesAndDeletesLeaveEveryCharacterWhole) {
    testsupport::KillHarness harness("SaveCrash", 2);
    SCOPED_TRACE("DRESSUP_KILL_SEED=" + std::to_string(harness.seed()));
    constexpr int kKillsPerFolder = 40;
    constexpr int kGalleryEvery = 8;
    const int kills = testsupport::KillHarness::kills(1000);
    std::unique_ptr<testsupport::TempDir> dir;
    for (int kill = 0; kill < kills; ++kill) {
        if (kill % kKillsPerFolder == 0) dir = std::make_unique<testsupport::TempDir>();
        const std::string problem = harness.killOnce([&](int report, unsigned seed) { runSaver(dir->path(), report, seed); });
        ASSERT_EQ(problem, "") << "kill " << kill;
        checkAfterRestart(dir->path(), kill, kill % kGalleryEvery == 0 || kill + 1 == kills);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
