#include "platform/storage/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

class StorageTest : public ::testing::Test {
protected:
    // Every file under the test's root with its bytes, to see that nothing changed elsewhere.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
            files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
        return files;
    }

    // The folder's entries as the file system shows them, temporaries included.
    std::vector<std::string> rawEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir root;
    std::string folder = root / "storage";
    Storage storage{folder};
};

TEST_F(StorageTest, CreatesTheFolderWithItsParents) {
    const Storage nested(root / "a/b/dressup");
    EXPECT_TRUE(fs::is_directory(root / "a/b/dressup"));
    EXPECT_EQ(nested.setupError(), "");
    EXPECT_EQ(fs::status(root / "a/b/dressup").permissions(), fs::perms::owner_all);
    EXPECT_EQ(storage.dir(), folder);
}

TEST_F(StorageTest, FolderThatCannotBeCreatedIsReported) {
    writeFile(root / "plain", "x");
    const Storage blocked(root / "plain/dressup");
    EXPECT_NE(blocked.setupError(), "");
    std::string error;
    EXPECT_FALSE(blocked.write("a", "1", &error));
    EXPECT_NE(error, "");
}

TEST_F(StorageTest, WritesReadsListsAndRemoves) {
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    ASSERT_TRUE(storage.write("b", "2"));
    ASSERT_TRUE(storage.write("a", "1"));
    ASSERT_TRUE(storage.write("DressUpGirl3?Anna", picture));
    ASSERT_TRUE(storage.write("empty", ""));
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"DressUpGirl3?Anna", "a", "b", "empty"}));
    EXPECT_EQ(storage.read("DressUpGirl3?Anna"), picture);
    EXPECT_EQ(storage.read("empty"), "");
    EXPECT_TRUE(storage.exists("a"));
    EXPECT_EQ(storage.join("a"), folder + "/a");

    ASSERT_TRUE(storage.write("a", "longer than before"));
    EXPECT_EQ(storage.read("a"), "longer than before");
    ASSERT_TRUE(storage.write("a", "s"));
    EXPECT_EQ(storage.read("a"), "s");

    EXPECT_TRUE(storage.remove("a"));
    EXPECT_FALSE(storage.exists("a"));
    std::string error;
    EXPECT_EQ(storage.read("a", &error), std::nullopt);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(storage.remove("a", &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"DressUpGirl3?Anna", "b", "empty"}));
}

TEST_F(StorageTest, ListShowsOnlyFinishedPlainFiles) {
    ASSERT_TRUE(storage.write("picture", "x"));
    fs::create_directory(folder + "/folder");
    writeFile(folder + "/.tmp-left-by-a-crash", "partial");
    EXPECT_EQ(storage.list(), std::vector<std::string>{"picture"});
    EXPECT_FALSE(storage.exists("folder"));
    std::string error;
    EXPECT_EQ(storage.read("folder", &error), std::nullopt);
    EXPECT_NE(error, "");
}

TEST_F(StorageTest, UnusualPlainNamesWork) {
    for (const std::string name : {"DressUpGirl3?Anna", "with space", "Ünïcødé 👗", "...", ".hidden",
                                   "back\\slash", "*", "-", "prefs.sqlite3-wal"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(storage.join(name), folder + "/" + name);
        ASSERT_TRUE(storage.write(name, "bytes of " + name));
        EXPECT_TRUE(storage.exists(name));
        EXPECT_EQ(storage.read(name), "bytes of " + name);
        EXPECT_EQ(storage.list(), std::vector<std::string>{name});
        EXPECT_TRUE(storage.remove(name));
        EXPECT_TRUE(storage.list().empty());
    }
}

TEST_F(StorageTest, UnsafeNamesAreRefusedByEveryOperation) {
    // Targets that a name resolved outside the folder would hit: these must stay untouched.
    writeFile(root / "x", "outside");
    fs::create_directory(folder + "/a");
    const auto before = snapshot();
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("../x"), std::string("/etc/passwd"), std::string("x/"),
          std::string("a\0b", 3), std::string("..\0", 3), std::string(".tmp-123456")}) {
        SCOPED_TRACE("name \"" + name + "\"");
        std::string error;
        EXPECT_EQ(storage.join(name, &error), std::nullopt);
        EXPECT_NE(error, "");
        EXPECT_FALSE(storage.exists(name));
        error.clear();
        EXPECT_EQ(storage.read(name, &error), std::nullopt);
        EXPECT_NE(error, "");
        error.clear();
        EXPECT_FALSE(storage.write(name, "bytes", &error));
        EXPECT_NE(error, "");
        error.clear();
        EXPECT_FALSE(storage.remove(name, &error));
        EXPECT_NE(error, "");
    }
    EXPECT_EQ(snapshot(), before);
}

// A reader polling the file while it is replaced sees one whole version or the other.
TEST_F(StorageTest, OverwriteNeverShowsAPartialFile) {
    const std::string small(64 * 1024, 's');
    const std::string large(1024 * 1024, 'L');
    ASSERT_TRUE(storage.write("picture", small));
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::atomic<int> faults{0};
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
        ASSERT_TRUE(storage.write("picture", i % 2 ? small : large));
    }
    writing = false;
    reader.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(rawEntries(), std::vector<std::string>{"picture"});
}

// The child writes under a file size limit, which fails a write the way a full disk does.
TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(storage.write("picture", "old picture"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        std::string error;
        const bool refusedLimit = setrlimit(RLIMIT_FSIZE, &limit) != 0;
        const bool wrote = storage.write("picture", std::string(64 * 1024, 'n'), &error);
        std::fprintf(stderr, "write error: %s\n", error.c_str());
        _exit(refusedLimit ? 2 : wrote ? 3 : error.empty() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(storage.read("picture"), "old picture");
    EXPECT_EQ(rawEntries(), std::vector<std::string>{"picture"});
}

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StorageDefaultDir, FollowsTheDataHomeElseTheHomeFolder) {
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
        const EnvironmentVariable data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Storage::defaultDir(), "/home/kid/.local/share/dressup");
    }
}

}  // namespace
