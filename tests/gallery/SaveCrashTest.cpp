#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "gallery/PictureNaming.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Png.h"
#include "tests/gallery/SaveScene.h"

namespace {

// Every field of a save holds a value made from the save's id, so a record whose fields come
// from two saves shows it.
int optionValue(int id, int field) { return id * 100 + field; }
std::string colourValue(int id, int field) {
    char code[16];
    std::snprintf(code, sizeof code, "%09d", id * 100 + field);
    return code;
}

void dressForSave(GameManager& outfit, int id) {
    int field = 0;
    for (const CharacterRecord::Field& f : CharacterRecord::fields()) {
        if (f.option)
            outfit.*f.option = optionValue(id, field);
        else
            outfit.*f.colour = colourValue(id, field);
        ++field;
    }
}

// The child saves girls one after another: mostly new pictures, sometimes an over-save of a
// saved one and sometimes a deletion, each followed by its report once the record, the picture
// and the store are on disk.
[[noreturn]] void runSaver(const std::string& dir, int report, unsigned seed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(600);  // in case the parent stops killing: far beyond any run's length
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> action(0, 9);
    gallerytest::SaveScene s({.dir = dir});
    if (!s.capture) _exit(4);
    s.m.cc->character = 1;
    platform::Prefs& prefs = s.prefs();
    for (int saves = 0;; ++saves) {
        const int id = static_cast<int>(rng() % 1000000) + 1;
        const int counter = prefs.getInt("GirlNum");
        const int pick = counter > 0 ? static_cast<int>(rng() % counter) + 1 : 0;
        const std::string path = prefs.getString(CharacterRecord::pathKey("Girl", pick));
        const int what = action(rng);
        if (what == 0 && !path.empty()) {
            CharacterRecord::writeDeleted(prefs, "Girl", pick);
            s.storage->remove(path);
            s.frame();
        } else {
            std::string name = "N" + std::to_string(id);
            if (what <= 3 && !path.empty()) {  // saved over under its own name
                s.m.shot->EditPic = true;
                s.m.shot->number = pick;
                s.m.shot->EditedName = "Girl" + std::to_string(pick);
                s.m.shot->EditKind = "Girl";
                name = PictureNaming::nameIn(path).value_or(name);
            }
            dressForSave(*s.m.gm, id);
            s.paint({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 90, 255});
            s.save(name);
        }
        prefs.flush();
        if (write(report, &saves, sizeof saves) != sizeof saves) _exit(3);
    }
}

class SaveReports {
public:
    explicit SaveReports(int fd) : fd_(fd) {}
    // False when the child ended or sent nothing for a minute, which no save needs.
    bool next() {
        pollfd watch{fd_, POLLIN, 0};
        int saves = 0;
        return poll(&watch, 1, 60000) == 1 && read(fd_, &saves, sizeof saves) == sizeof saves;
    }
    void waitAtMost(std::chrono::microseconds timeout) {
        pollfd watch{fd_, POLLIN, 0};
        const timespec limit{static_cast<time_t>(timeout.count() / 1000000),
                             static_cast<long>(timeout.count() % 1000000) * 1000};
        ppoll(&watch, 1, &limit, nullptr);
    }

private:
    int fd_;
};

// What the store holds for one number: nothing, the deleted form, one save's 27 values, or
// anything else (a half-written record).
enum class Held { Nothing, Deleted, OneSave, Mixed };

Held recordOf(platform::Prefs& prefs, int number) {
    int present = 0, deleted = 0, matching = 0, id = -1;
    int field = 0;
    for (const CharacterRecord::Field& f : CharacterRecord::fields()) {
        const std::string key = CharacterRecord::key("Girl", number, f.code);
        if (prefs.hasKey(key)) ++present;
        const bool layer = field < static_cast<int>(CharacterRecord::kLayerFieldCount);
        if (layer && prefs.getInt(key, 0) == -1) ++deleted;
        if (f.option) {
            const int value = prefs.getInt(key, -1);
            if (id < 0 && value >= 0) id = (value - field) / 100;
            if (id >= 0 && value == optionValue(id, field)) ++matching;
        } else if (id >= 0 && prefs.getString(key) == colourValue(id, field)) {
            ++matching;
        }
        ++field;
    }
    if (present == 0) return Held::Nothing;
    if (present != static_cast<int>(CharacterRecord::kFieldCount)) return Held::Mixed;
    if (matching == static_cast<int>(CharacterRecord::kFieldCount)) return Held::OneSave;
    if (deleted == static_cast<int>(CharacterRecord::kLayerFieldCount)) return Held::Deleted;
    return Held::Mixed;
}

// After a kill: every live path key has one save's whole record and names a whole PNG or
// nothing; no number holds a half-written record; nothing lies above the counter.
void checkStore(const std::string& dir, int kill) {
    engine::Log log(false);
    platform::SqlitePrefs prefs(dir + "/prefs.sqlite3", log);
    const platform::Storage storage(dir);
    ASSERT_EQ(log.size(), 0u) << log.lines()[0];
    const int counter = prefs.getInt("GirlNum");
    for (int n = 1; n <= counter + 3; ++n) {
        const Held held = recordOf(prefs, n);
        ASSERT_NE(held, Held::Mixed) << "half-written record " << n << " after kill " << kill;
        const std::string pathKey = CharacterRecord::pathKey("Girl", n);
        if (n > counter) {
            ASSERT_EQ(held, Held::Nothing) << n << " above the counter after kill " << kill;
            ASSERT_FALSE(prefs.hasKey(pathKey)) << n << " after kill " << kill;
            continue;
        }
        if (!prefs.hasKey(pathKey)) continue;
        ASSERT_EQ(held, Held::OneSave) << "path key " << n << " without its record after kill " << kill;
        const std::string file = prefs.getString(pathKey);
        ASSERT_TRUE(file.starts_with("DressUpGirl" + std::to_string(n) + "?")) << file;
        if (!storage.exists(file)) continue;
        engine::Texture pixels;
        const engine::Status read = render::decodePng(*storage.read(file), pixels);
        ASSERT_TRUE(read) << file << " is not a whole PNG after kill " << kill << ": " << read.error();
        ASSERT_EQ(pixels.width, gallerytest::SaveScene::kScreenWidth);
    }
}

// Kill points follow the saver's own progress: after a random number of reported saves, plus
// a random part of the time the last one took, so the kill lands inside the next save (its
// capture, its record, its store commit) whatever the disk's speed.
TEST(SaveCrash, KilledSavesLeaveWholeRecordsAndWholePictures) {
    testsupport::TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> savesBeforeKill(1, 3);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.0);
    constexpr int kKills = 120;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const unsigned childSeed = rng();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            runSaver(dir.path(), pipeEnds[1], childSeed);
        }
        close(pipeEnds[1]);
        SaveReports reports(pipeEnds[0]);
        auto lastReport = std::chrono::steady_clock::now();
        std::chrono::microseconds saveTime{0};
        for (int n = savesBeforeKill(rng); n > 0; --n) {
            ASSERT_TRUE(reports.next()) << "the saver stopped reporting, kill " << kill;
            const auto now = std::chrono::steady_clock::now();
            saveTime = std::chrono::duration_cast<std::chrono::microseconds>(now - lastReport);
            lastReport = now;
        }
        reports.waitAtMost(std::chrono::microseconds(
            static_cast<std::int64_t>(partOfASave(rng) * static_cast<double>(saveTime.count()))));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver ended by itself, status " << status;
        checkStore(dir.path(), kill);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
