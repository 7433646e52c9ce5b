// Test labels: threaded
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "platform/render/Image.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

constexpr double kFrame = 1.0 / 60;

void editing(SaveScene& s, int number) {
    s.m.shot->EditPic = true;
    s.m.shot->number = number;
    s.m.shot->EditedName = "Girl" + std::to_string(number);
    s.m.shot->EditKind = "Girl";
}

// Everything the store holds, to show that a failed save changed nothing.
std::map<std::string, std::string> everything(platform::Prefs& prefs) {
    std::map<std::string, std::string> out;
    for (const std::string& key : prefs.keysStartingWith(""))
        out[key] = prefs.hasKey(key) ? std::to_string(prefs.getInt(key, INT_MIN)) + "/" + prefs.getString(key, "<int>") : "";
    return out;
}

std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (platform::Storage::isTemporary(entry.path().filename().string())) out.push_back(entry.path().filename());
    return out;
}

// Fails file writes beyond `bytes` while it lives, the way a full disk does (EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &normal_);
        rlimit small = normal_;
        small.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &normal_); }
    bool ok() const { return ok_; }

private:
    rlimit normal_{};
    bool ok_ = false;
};

// The saved message never shows; the failure does, with its cause in the log.
void expectFailureShown(SaveScene& s, const std::string& logged) {
    EXPECT_TRUE(s.notSaved->activeSelf());
    EXPECT_FALSE(s.saved->activeSelf());
    EXPECT_FALSE(s.flash->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_FALSE(s.m.shot->saving());
    EXPECT_TRUE(s.m.shot->checker);  // the change is still unsaved
    EXPECT_TRUE(s.m.log.contains(logged)) << logged << "; last line: " << (s.m.log.size() ? s.m.log.lines().back() : "");
    s.m.shot->DisableNotSaved();
    EXPECT_FALSE(s.notSaved->activeSelf());
}

// A full disk, injected: at the capture (the picture cannot be staged) or at the commit (the
// store cannot grow), for a new save and for an over-save. The failure is shown with its cause
// and nothing changes: store, old picture, no file left behind.
TEST(SaveFaults, AFullDiskShowsTheFailureAndChangesNothing) {
    struct Case {
        const char* what;
        bool overSave;
        bool atCommit;
    };
    for (const Case c : {Case{"new save, capture", false, false}, Case{"new save, commit", false, true},
                         Case{"over-save, capture", true, false}, Case{"over-save, commit", true, true}}) {
        SCOPED_TRACE(c.what);
        SaveScene s;
        s.m.cc->character = 1;
        s.m.gm->OptionNumShirt = 1;
        s.paint({255, 0, 0, 255});
        s.save("Anna");
        s.step(ScreenShotTake::kFlashTime);  // the flash ends with "saved", which the player closes
        s.m.shot->DisableSaved();
        const std::string before = *s.storage->read("DressUpGirl1?Anna");
        const auto stored = everything(s.prefs());
        if (c.overSave) editing(s, 1);
        s.m.gm->OptionNumShirt = 2;
        s.paint({0, 0, 255, 255});
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.prefs().flush();
        {
            std::unique_ptr<FileSizeLimit> full;
            if (!c.atCommit) full = std::make_unique<FileSizeLimit>(0);
            s.confirm(c.overSave ? "Anna" : "Bella");
            s.frame();
            s.capture->waitForWrites();
            if (c.atCommit) full = std::make_unique<FileSizeLimit>(0);
            ASSERT_TRUE(full->ok());
            s.frame();  // the capture's result: the commit is handed over, or the failure shown
            s.prefs().flush();
        }
        s.step(ScreenShotTake::kRecordDelay);
        s.finishSave();
        expectFailureShown(s, c.atCommit ? "save failed: disk full: " : "save failed: the picture could not be written (disk full: ");
        EXPECT_EQ(everything(s.prefs()), stored);
        EXPECT_EQ(*s.storage->read("DressUpGirl1?Anna"), before);
        EXPECT_EQ(s.storage->list(), (std::vector<std::string>{"DressUpGirl1?Anna", "prefs.sqlite3", "prefs.sqlite3-shm",
                                                               "prefs.sqlite3-wal"}));
        EXPECT_EQ(temporaries(s.dir), std::vector<std::string>{});
        // The disk has room again: the same save goes through.
        s.m.shot->TakeScreenShot();
        s.save(c.overSave ? "Anna" : "Bella");
        EXPECT_TRUE(s.flash->activeSelf());
        EXPECT_FALSE(s.notSaved->activeSelf());
        EXPECT_EQ(s.prefs().getInt(c.overSave ? "Girl1S" : "Girl2S"), 2);
    }
}

// A quit (or a kill) half a second after Ok leaves the edited character whole: the old one or
// the new one, never a record without its path key.
TEST(SaveFaults, AnOverSaveQuitHalfASecondAfterOkKeepsTheCharacter) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path()});
        s.m.cc->character = 1;
        s.m.gm->OptionNumShirt = 1;
        s.paint({255, 0, 0, 255});
        s.save("Anna");
        editing(s, 1);
        s.m.gm->OptionNumShirt = 2;
        s.paint({0, 0, 255, 255});
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.confirm("Anna");
        s.step(0.5);
    }
    SaveScene s({.dir = dir.path()});
    ASSERT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?Anna");
    const int shirt = s.prefs().getInt("Girl1S");
    ASSERT_TRUE(shirt == 1 || shirt == 2) << shirt;
    const engine::Texture picture = gallerytest::pictureIn(*s.storage, "DressUpGirl1?Anna");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.rgba[2], shirt == 1 ? 0 : 255);  // the picture of the same save
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
    s.m.gallery->MainCalling();
    s.step(LoadGallery::kStepWait + kFrame);
    EXPECT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
}

// Runs `check` in a child process; as root (which no folder mode stops) the child first becomes
// nobody, so that the folder's mode applies to it.
int inChildAsNobody(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
}

// A folder that cannot be written: the store is read, the gallery and the names are right, and
// saving and deleting are refused with the failure shown.
TEST(SaveFaults, AReadOnlyFolderIsReadAndRefusesSavingAndDeleting) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path(), .withScreen = false});
        s.storePicture("Girl", 1, "Anna");
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int failed = inChildAsNobody([&] {
        SaveScene s({.dir = dir.path(), .withScreen = false});
        if (s.prefs().writable()) return 1;
        if (!s.m.log.contains("read it read-only")) return 2;
        s.m.gallery->MainCalling();
        s.step(LoadGallery::kStepWait + kFrame);
        if (s.tileNames() != std::vector<std::string>{"Girl1"}) return 3;
        s.m.cc->character = 1;
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.confirm("Anna");
        if (!s.warning->activeSelf()) return 4;  // the name is known to be taken
        s.confirm("Bella");
        if (!s.notSaved->activeSelf() || !s.m.log.contains("save failed: the store cannot be written (permission denied"))
            return 5;
        s.m.shot->DisableNotSaved();
        s.tile("Girl1")->DeletePicture();
        if (!s.notSaved->activeSelf() || !s.m.log.contains("delete failed: the store cannot be written")) return 6;
        if (!s.tile("Girl1")->gameObject().activeSelf() || !s.storage->exists("DressUpGirl1?Anna")) return 7;
        s.finishWrites();
        if (s.prefs().getString("GirlPath1") != "DressUpGirl1?Anna" || s.prefs().getInt("GirlNum") != 1) return 8;
        return 0;
    });
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(failed, 0);
    SaveScene s({.dir = dir.path(), .withScreen = false});
    EXPECT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?Anna");
    EXPECT_FALSE(s.prefs().hasKey("GirlPath2"));
}

// The same folder with the -wal and -shm that a killed run leaves: SQLite opens such a store
// read-only without a word, and the game must see that rather than fail every save and exit.
TEST(SaveFaults, AReadOnlyFolderWithALeftOverLogIsReadReadOnly) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path(), .withScreen = false});
        s.storePicture("Girl", 1, "Anna");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('GirlNum', 2)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/prefs.sqlite3-wal"));
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/prefs.sqlite3-shm"));
    // The store and its companions cannot be written either, whoever runs the test (their owner
    // could otherwise append to the log that is there).
    const std::vector<std::string> files{dir.path() + "/prefs.sqlite3", dir.path() + "/prefs.sqlite3-wal",
                                         dir.path() + "/prefs.sqlite3-shm"};
    for (const std::string& file : files) ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int failed = inChildAsNobody([&] {
        SaveScene s({.dir = dir.path(), .withScreen = false});
        if (s.prefs().writable()) return 1;
        if (!s.m.log.contains("read it read-only")) return 2;
        if (s.prefs().getString("GirlPath1") != "DressUpGirl1?Anna") return 3;
        s.prefs().setInt("MusicOn", 0);
        s.frame();
        s.finishWrites();
        if (s.m.log.contains("cannot save to") || s.m.log.contains("tried again")) return 4;
        return 0;
    });
    chmod(dir.path().c_str(), 0700);
    for (const std::string& file : files) chmod(file.c_str(), 0600);
    EXPECT_EQ(failed, 0);
}

// A share picture an earlier run left in a folder that cannot be written now stays where it is:
// the share says it failed instead of sending that old picture as the new one.
TEST(SaveFaults, AShareInAReadOnlyFolderNeverSendsThePictureAnEarlierRunLeft) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path(), .withScreen = false});
        ASSERT_TRUE(s.storage->write("0screenshot.png", "an earlier run's share"));
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int failed = inChildAsNobody([&] {
        ::ShareCapture::ss = 0;
        SaveScene s({.dir = dir.path(), .withScreen = false});
        s.share->ShareScreenshotWithText("hi");
        s.step(::ShareCapture::kCheckInterval * 2);
        if (!s.shareSheet.requests.empty()) return 1;
        if (!s.m.log.contains("share failed: permission denied: cannot remove")) return 2;
        if (!s.notSaved->activeSelf()) return 3;
        if (!s.controls->activeSelf() || s.cam->activeSelf()) return 4;
        return 0;
    });
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(failed, 0);
}

// Another program holds the store's lock from before the start: the store is read (read-only),
// so numbering and names stay right, saving is refused, and no picture is overwritten.
TEST(SaveFaults, AStoreLockedByAnotherProgramAtStartIsReadAndNoPictureIsOverwritten) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path()});
        s.m.cc->character = 1;
        s.save("Ann");
    }
    const std::string picture = *platform::Storage(dir.path()).read("DressUpGirl1?Ann");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() + "/prefs.sqlite3").c_str(), &db);
        const bool locked = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = locked ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    {
        SaveScene s({.dir = dir.path()});
        EXPECT_FALSE(s.prefs().writable());
        EXPECT_TRUE(s.m.log.contains("read it read-only")) << s.m.log.lines().front();
        EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);
        s.m.gallery->MainCalling();
        s.step(LoadGallery::kStepWait + kFrame);
        EXPECT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
        s.m.cc->character = 1;
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.confirm("Ann");
        EXPECT_TRUE(s.warning->activeSelf());  // taken, as the store says
        s.confirm("Bob");
        expectFailureShown(s, "save failed: the store cannot be written (store locked");
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(*platform::Storage(dir.path()).read("DressUpGirl1?Ann"), picture);
}

// Even with a store that lost its records (a new one, numbering from 1), a new save never takes
// the name of a file that is there: the old picture stays as it was.
TEST(SaveFaults, ANewSaveNeverReplacesAPictureFileThatIsThere) {
    testsupport::TempDir dir;
    {
        SaveScene s({.dir = dir.path()});
        s.m.cc->character = 1;
        s.paint({255, 0, 0, 255});
        s.save("Ann");
    }
    const std::string picture = *platform::Storage(dir.path()).read("DressUpGirl1?Ann");
    for (const char* file : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"})
        std::filesystem::remove(dir.path() + "/" + file);
    SaveScene s({.dir = dir.path()});
    s.m.cc->character = 1;
    s.paint({0, 0, 255, 255});
    s.save("Ann");
    EXPECT_EQ(s.prefs().getString("GirlPath2"), "DressUpGirl2?Ann");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 2);
    EXPECT_EQ(*s.storage->read("DressUpGirl1?Ann"), picture);
}

// Counters no record can hold, or that leave no number: refused with a log line, never used to
// bound a loop; the saved picture is listed at once and saving says it cannot.
TEST(SaveFaults, CountersOutsideWhatARecordHoldsAreRefused) {
    struct Case {
        int counter;
        const char* logged;
    };
    for (const Case c : {Case{2147483646, "save failed: no number is left for a new picture (\"GirlNum\" is 2147483646)"},
                         Case{2147483647, "\"GirlNum\" holds 2147483647, outside 0 to 2147483646"},
                         Case{-5, "\"GirlNum\" holds -5, outside 0 to 2147483646"}}) {
        SCOPED_TRACE(c.counter);
        SaveScene s;
        s.storePicture("Girl", 1, "Anna");
        s.prefs().setInt("GirlNum", c.counter);
        s.m.gallery->MainCalling();
        s.step(LoadGallery::kStepWait + kFrame);
        EXPECT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
        EXPECT_FALSE(s.showLoad->activeSelf());  // no number beyond the saved ones is tried
        s.m.cc->character = 1;
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.confirm("Bella");
        s.finishSave();
        expectFailureShown(s, c.logged);
        EXPECT_EQ(s.prefs().getInt("GirlNum"), c.counter);
        EXPECT_FALSE(s.prefs().hasKey("GirlPath2"));
        // The saved picture can still be saved over: it needs no new number.
        editing(s, 1);
        s.save("Anna");
        EXPECT_TRUE(s.flash->activeSelf());
        EXPECT_EQ(s.prefs().getInt("GirlNum"), c.counter);
    }
    SaveScene s;
    for (const int kind : {INT_MIN, INT_MAX, 0}) {
        s.m.cc->character = kind;
        s.m.cc->SetPlayGround();  // no figure, and no overflow
    }
}

// A picture file of 2 GiB (sparse) in the folder is refused before it is read: its tile shows
// the blank picture at once.
TEST(SaveFaults, AHugePictureFileIsRefusedBeforeItIsRead) {
    SaveScene s;
    s.storePicture("Girl", 1, "Big");
    ASSERT_EQ(truncate((s.dir + "/" + s.fileOf("Girl", 1, "Big")).c_str(), 2ll << 30), 0);
    s.m.gallery->MainCalling();
    s.step(LoadGallery::kStepWait + kFrame);
    s.finishWrites();
    ASSERT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
    EXPECT_TRUE(s.m.log.contains("picture DressUpGirl1?Big cannot be shown: cannot read"));
    EXPECT_TRUE(s.m.log.contains("it holds 2147483648 bytes, beyond the limit of 33554432"));
}

}  // namespace
