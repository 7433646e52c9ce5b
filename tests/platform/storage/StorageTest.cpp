// Test labels: threaded
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::Storage;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Tests Storage against the real file system, each test in a temporary root of its own. The
// storage folder lies one level below that root, so a test can also watch what happens beside it.
// What the storage reports through list(), read() and exists() is held against what is really on
// disk: snapshot() takes in the whole root, and rawEntries() the folder with the temporaries that
// list() leaves out. The tests go from plain writes and refused names to replacement under a
// concurrent reader, failed writes, staged files, subfolders and size limits. The default folder
// is tested last, without the fixture.
class StorageTest : public ::testing::Test {
protected:
    // Every file under the test's root with its bytes, to see that nothing changed elsewhere.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        // Keyed by full path, so a file that is added, removed or moved changes the map just as
        // changed bytes do. Whatever is not a regular file is noted only by its presence.
        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
            files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
        return files;
    }

    // The folder's entries as the file system shows them, temporaries included.
    std::vector<std::string> rawEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no set order, so they are sorted before a test
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared in the order they depend on each other: the folder's path is made from the root,
    // and the storage from the folder.
    TempDir root;
    std::string folder = root / "storage";
    Storage storage{folder};
};

TEST_F(StorageTest, CreatesTheFolderWithItsParents) {
    const Storage nested(root / "a/b/dressup");
    EXPECT_TRUE(fs::is_directory(root / "a/b/dressup"));
    EXPECT_TRUE(nested.setup()) << nested.setup().error();
    EXPECT_EQ(fs::status(root / "a/b/dressup").permissions(), fs::perms::owner_all);
    EXPECT_EQ(storage.dir(), folder);
}

TEST_F(StorageTest, FolderThatCannotBeCreatedIsReported) {
    // A plain file where a parent folder is needed makes the creation fail for any user, even
    // root, whom permission bits would not stop.
    writeFile(root / "plain", "x");
    const Storage blocked(root / "plain/dressup");
    EXPECT_FALSE(blocked.setup());
    EXPECT_NE(blocked.setup().error(), "");
    // The constructor does not throw: the failure is kept in setup(), and a later write fails with
    // an error of its own.
    const engine::Status written = blocked.write("a", "1");
    EXPECT_FALSE(written);
    EXPECT_NE(written.error(), "");
}

TEST_F(StorageTest, WritesReadsListsAndRemoves) {
    // The length is given because the bytes contain zeros: without it the string would end at the
    // first one, after 8 of the 16 bytes.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    ASSERT_TRUE(storage.write("b", "2"));
    ASSERT_TRUE(storage.write("a", "1"));
    ASSERT_TRUE(storage.write("DressUpGirl3?Anna", picture));
    ASSERT_TRUE(storage.write("empty", ""));
    // The list comes back sorted by byte value, not in the order of writing, so the capital D
    // stands before a.
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"DressUpGirl3?Anna", "a", "b", "empty"}));
    EXPECT_EQ(storage.read("DressUpGirl3?Anna").valueOr(""), picture);
    // The fallback differs from the expected value, so an empty file is told apart from a read
    // that failed.
    EXPECT_EQ(storage.read("empty").valueOr("missing"), "");
    EXPECT_TRUE(storage.exists("a"));
    EXPECT_EQ(storage.join("a").valueOr(""), folder + "/a");

    ASSERT_TRUE(storage.write("a", "longer than before"));
    EXPECT_EQ(storage.read("a").valueOr(""), "longer than before");
    // Shorter than what it replaces: a write that did not cut the old content off would leave its
    // tail behind.
    ASSERT_TRUE(storage.write("a", "s"));
    EXPECT_EQ(storage.read("a").valueOr(""), "s");

    EXPECT_TRUE(storage.remove("a"));
    EXPECT_FALSE(storage.exists("a"));
    const engine::Result<std::string> gone = storage.read("a");
    EXPECT_FALSE(gone);
    EXPECT_NE(gone.error().find("No such file"), std::string::npos) << gone.error();
    const engine::Status removedAgain = storage.remove("a");
    EXPECT_FALSE(removedAgain);
    EXPECT_NE(removedAgain.error(), "");
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"DressUpGirl3?Anna", "b", "empty"}));
}

TEST_F(StorageTest, ListShowsOnlyFinishedPlainFiles) {
    ASSERT_TRUE(storage.write("picture", "x"));
    fs::create_directory(folder + "/folder");
    writeFile(folder + "/.tmp-left-by-a-crash", "partial");
    EXPECT_EQ(storage.list(), std::vector<std::string>{"picture"});
    EXPECT_FALSE(storage.exists("folder"));
    const engine::Result<std::string> read = storage.read("folder");
    EXPECT_FALSE(read);
    EXPECT_NE(read.error(), "");
}

TEST_F(StorageTest, UnusualPlainNamesWork) {
    // These look risky but name one entry of the folder: "..." is neither "." nor "..", and a
    // backslash or a star is an ordinary character in a Linux file name. Each file is removed
    // before the next name, so the list holds just one.
    for (const std::string name : {"DressUpGirl3?Anna", "with space", "Ünïcødé 👗", "...", ".hidden",
                                   "back\\slash", "*", "-", "prefs.sqlite3-wal"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(storage.join(name).valueOr(""), folder + "/" + name);
        ASSERT_TRUE(storage.write(name, "bytes of " + name));
        EXPECT_TRUE(storage.exists(name));
        EXPECT_EQ(storage.read(name).valueOr(""), "bytes of " + name);
        EXPECT_EQ(storage.list(), std::vector<std::string>{name});
        EXPECT_TRUE(storage.remove(name));
        EXPECT_TRUE(storage.list().empty());
    }
}

TEST_F(StorageTest, UnsafeNamesAreRefusedByEveryOperation) {
    // Targets that a name resolved outside the folder would hit: these must stay untouched.
    writeFile(root / "x", "outside");
    // With this folder in place "a/b" could really be written if the slash were let through, so
    // the refusal has to come from the check of the name.
    fs::create_directory(folder + "/a");
    const auto before = snapshot();
    // The explicit lengths keep the zero byte inside the name. Cut off at that byte, as a system
    // call would do, the two names would become "a" and "..".
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("../x"), std::string("/etc/passwd"), std::string("x/"),
          std::string("a\0b", 3), std::string("..\0", 3), std::string(".tmp-123456")}) {
        SCOPED_TRACE("name \"" + name + "\"");
        EXPECT_NE(storage.join(name).error(), "");
        EXPECT_FALSE(storage.exists(name));
        EXPECT_NE(storage.read(name).error(), "");
        EXPECT_NE(storage.write(name, "bytes").error(), "");
        EXPECT_NE(storage.remove(name).error(), "");
        EXPECT_NE(storage.place(name, "x").error(), "");
    }
    EXPECT_EQ(snapshot(), before);
}

// A reader polling the file while it is replaced sees one whole version or the other.
TEST_F(StorageTest, OverwriteNeverShowsAPartialFile) {
    // The versions differ in both size and letter, so a short read or a mix of the two equals
    // neither.
    const std::string small(64 * 1024, 's');
    const std::string large(1024 * 1024, 'L');
    ASSERT_TRUE(storage.write("picture", small));
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::atomic<int> faults{0};
    // The reader only counts what it finds wrong, and the test's own thread judges the count after
    // the join.
    std::thread reader([&] {
        while (writing.load()) {
            const auto bytes = storage.read("picture");
            if (!bytes || (*bytes != small && *bytes != large)) ++faults;
            if (storage.list() != std::vector<std::string>{"picture"}) ++faults;
            ++reads;
        }
    });
    for (int i = 0; i < 40; ++i) {
        // Each replacement waits for the reader to have looked again, so the reads interleave
        // with the writes however the threads are scheduled.
        const int seen = reads.load();
        while (reads.load() < seen + 2) std::this_thread::yield();
        // The file starts small and i = 0 writes the large version, so every round really changes
        // the content.
        ASSERT_TRUE(storage.write("picture", i % 2 ? small : large));
    }
    writing = false;
    reader.join();
    EXPECT_EQ(faults.load(), 0);
    // After forty replacements no temporary may be left, which list() alone would not show.
    EXPECT_EQ(rawEntries(), std::vector<std::string>{"picture"});
}

// The child writes under a file size limit, which fails a write the way a full disk does.
TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(storage.write("picture", "old picture"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the file size limit raises this signal, whose default action ends the
        // process. Ignored, it lets the write return an error instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, to 4096 bytes, so the 64 KiB written below cannot fit.
        limit.rlim_cur = 4096;
        const bool refusedLimit = setrlimit(RLIMIT_FSIZE, &limit) != 0;
        const engine::Status wrote = storage.write("picture", std::string(64 * 1024, 'n'));
        std::fprintf(stderr, "write error: %s\n", wrote.error().c_str());
        // _exit leaves without running destructors, so the child does not tear down the fixture it
        // shares with its parent. The code tells what went wrong: 2 the limit was not set, 3 the
        // write succeeded, 4 the error does not begin as a full disk's does, 0 all as expected.
        _exit(refusedLimit ? 2 : wrote ? 3 : !wrote.error().starts_with("disk full: ") ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(storage.read("picture").valueOr(""), "old picture");
    EXPECT_EQ(rawEntries(), std::vector<std::string>{"picture"});
}

TEST_F(StorageTest, AStagedFileTakesItsNameOnlyWhenPlaced) {
    ASSERT_TRUE(storage.write("picture", "old"));
    // Staging puts the bytes on disk under a temporary name that it returns; until place() is
    // called, the old file is still what readers get.
    const engine::Result<std::string> staged = storage.stage("new");
    ASSERT_TRUE(staged) << staged.error();
    EXPECT_TRUE(Storage::isTemporary(*staged));
    EXPECT_TRUE(storage.isStaged(*staged));
    EXPECT_EQ(storage.list(), std::vector<std::string>{"picture"});
    EXPECT_EQ(storage.read("picture").valueOr(""), "old");
    ASSERT_TRUE(storage.place(*staged, "picture"));
    EXPECT_FALSE(storage.isStaged(*staged));
    EXPECT_EQ(storage.read("picture").valueOr(""), "new");
    EXPECT_FALSE(storage.place(*staged, "picture"));  // placed once only

    const engine::Result<std::string> dropped = storage.stage("dropped");
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(storage.discard(*dropped));
    EXPECT_EQ(rawEntries(), std::vector<std::string>{"picture"});
    EXPECT_FALSE(storage.discard("picture"));  // only staged files are discarded
    EXPECT_TRUE(storage.exists("picture"));
}

TEST_F(StorageTest, LeftOverTemporariesAreRemovedAndNothingElse) {
    ASSERT_TRUE(storage.write("DressUpGirl1?Anna", "picture"));
    writeFile(folder + "/.tmp-left-by-a-crash", "partial");
    ASSERT_TRUE(storage.stage("staged, never placed"));
    writeFile(folder + "/.tmpnot", "not ours");
    fs::create_directory(folder + "/.tmp-folder");
    // The two are the partial file and the staged one. ".tmpnot" lacks the dash of the prefix, and
    // ".tmp-folder" has the prefix but is a folder, so both stay.
    EXPECT_EQ(storage.removeTemporaries(), 2u);
    EXPECT_EQ(rawEntries(), (std::vector<std::string>{".tmp-folder", ".tmpnot", "DressUpGirl1?Anna"}));
}

// Only regular files are read, and nothing else holds the reader up: a named pipe in the folder
// (whose plain open would wait for a writer), a folder, a device.
TEST_F(StorageTest, OnlyRegularFilesAreReadAndNothingElseWaits) {
    ASSERT_EQ(mkfifo((folder + "/DressUpGirl1?Pipe").c_str(), 0600), 0);
    fs::create_directory(folder + "/DressUpGirl2?Folder");
    struct Case {
        std::string name;
        const char* reason;
    };
    for (const Case& c : {Case{"DressUpGirl1?Pipe", "it is a named pipe, not a file"},
                          Case{"DressUpGirl2?Folder", "it is a folder, not a file"}}) {
        const engine::Result<std::string> read = storage.read(c.name);
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    }
    // This device never reaches an end, so a reader that did not check the type first would go on
    // without stopping.
    const engine::Result<std::string> device = Storage::readRegularFile("/dev/zero");
    ASSERT_FALSE(device);
    EXPECT_EQ(device.error(), "it is a device, not a file");
}

// The subfolder of the thumbnails is a folder of the storage folder: a link there, which would
// send writes and removals outside, is replaced by a folder (the log says so), and whatever it
// pointed at is left as it was.
TEST_F(StorageTest, ASubfolderThatIsALinkIsReplacedByAFolderOfItsOwn) {
    const std::string outside = root.path() + "/outside";
    fs::create_directory(outside);
    writeFile(outside + "/DressUpGirl1?Anna", "not a thumbnail");
    fs::create_directory_symlink(outside, folder + "/thumbnails");
    std::string notice;
    const Storage thumbnails = storage.subfolder("thumbnails", notice);
    EXPECT_TRUE(thumbnails.setup()) << thumbnails.setup().error();
    EXPECT_NE(notice.find("was a link to " + outside + "; it is replaced by a folder of its own"), std::string::npos)
        << notice;
    // symlink_status looks at the entry itself; a plain is_directory on the path would follow a
    // link and pass for the old state too.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder + "/thumbnails")));
    ASSERT_TRUE(thumbnails.write("DressUpGirl1?Anna", "thumbnail"));
    ASSERT_TRUE(thumbnails.remove("DressUpGirl1?Anna"));
    EXPECT_EQ(readFile(outside + "/DressUpGirl1?Anna"), "not a thumbnail");

    // A real folder is kept without a word; a file of that name is not taken for one.
    EXPECT_TRUE(storage.subfolder("thumbnails", notice).setup());
    // The notice still held the text of the first call, so this also shows that the call clears
    // it.
    EXPECT_EQ(notice, "");
    writeFile(folder + "/other", "a file");
    EXPECT_FALSE(storage.subfolder("other", notice).setup());
    EXPECT_EQ(readFile(folder + "/other"), "a file");
}

// A file far larger than any picture is refused before a byte of it is read: a sparse file of
// 2 GiB costs no disk and, read, would cost 2 GiB of memory.
TEST_F(StorageTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    const std::string big = folder + "/DressUpGirl1?Big";
    {
        std::ofstream out(big, std::ios::binary);
        // Seeking to one byte before 2 GiB and writing a single byte gives exactly that size. The
        // shift is done in long long because 2 << 30 does not fit a 32-bit int.
        out.seekp((2ll << 30) - 1);
        out.put('x');
    }
    ASSERT_EQ(fs::file_size(big), 2ull << 30);
    const engine::Result<std::string> read = storage.read("DressUpGirl1?Big");
    EXPECT_FALSE(read);
    EXPECT_NE(read.error().find("beyond the limit of " + std::to_string(Storage::kMaxReadBytes)), std::string::npos)
        << read.error();

    ASSERT_TRUE(storage.write("limit", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes pass a limit of 100 and are refused by one of 99.
    EXPECT_TRUE(storage.read("limit", 100));
    EXPECT_FALSE(storage.read("limit", 99));
}

// Sets a variable, or unsets it when given a null value, for as long as the object lives, and then
// puts back what was there before.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied because the setenv below may invalidate the pointer. If there
        // was none, old_ stays empty and the destructor unsets the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StorageDefaultDir, FollowsTheDataHomeElseTheHomeFolder) {
    // HOME stays replaced for the whole test, while each block below sets XDG_DATA_HOME and
    // restores it at its closing brace.
    const EnvironmentVariable home("HOME", "/home/kid");
    {
        const EnvironmentVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(Storage::defaultDir(), "/data/dressup");
    }
    {
        const EnvironmentVariable data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Storage::defaultDir(), "/home/kid/.local/share/dressup");
    }
    {
        // A relative path is ignored, so the result is the same as with the variable unset.
        const EnvironmentVariable data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Storage::defaultDir(), "/home/kid/.local/share/dressup");
    }
}

}  // namespace
