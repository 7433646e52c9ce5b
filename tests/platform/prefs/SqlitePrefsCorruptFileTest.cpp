// Test labels: threaded
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqlitePrefs;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// mt19937 yields the same sequence for the same seed on every platform, so equal arguments give
// equal bytes. The repeated-damage test relies on this: it regenerates what it wrote instead of
// keeping it.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// The bytes of a sound store with enough keys to span many pages.
std::string realStore(const std::string& file) {
    {
        // The inner block closes the store before its bytes are read. Only the main file is read
        // back, so whatever was written must have reached it by then.
        engine::Log log(false);
        SqlitePrefs prefs(file, log);
        for (int i = 0; i < 3000; ++i)
            prefs.setString("DressUpGirl" + std::to_string(i) + "?Anna", std::string(40, 'v'));
    }
    std::string bytes = readFile(file);
    std::filesystem::remove(file);
    return bytes;
}

// Builds a sound SQLite file whose table is also called prefs but has the columns name and amount.
// The damage lies in the schema alone, so the pages themselves read without error.
void makeForeignDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('a', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Damage {
    std::string name;
    // Builds the bad file (and maybe its companions) at the given path.
    std::function<void(const std::string& file)> make;
};

std::vector<Damage> damages() {
    return {
        {"garbage", [](const std::string& f) { writeFile(f, randomBytes(4096, 1)); }},
        {"text", [](const std::string& f) { writeFile(f, "GirlNum=3\nBoyNum=1\n"); }},
        {"truncated to half",
         [](const std::string& f) {
             // The start of the file stays intact, while its header and page links still refer to
             // pages beyond the cut.
             const std::string store = realStore(f);
             writeFile(f, store.substr(0, store.size() / 2));
         }},
        {"truncated to 100 bytes",
         [](const std::string& f) { writeFile(f, realStore(f).substr(0, 100)); }},
        {"random bytes after a valid header",
         [](const std::string& f) {
             const std::string store = realStore(f);
             // The first 100 bytes are SQLite's database header. The random part fills exactly the
             // rest, so the file keeps its length and only the content behind the header is wrong.
             writeFile(f, store.substr(0, 100) + randomBytes(store.size() - 100, 2));
         }},
        {"garbage with write-ahead log and shared memory",
         [](const std::string& f) {
             writeFile(f, randomBytes(8192, 3));
             writeFile(f + "-wal", randomBytes(4096, 4));
             writeFile(f + "-shm", randomBytes(32768, 5));
         }},
        {"database of something else", makeForeignDatabase},
    };
}

std::vector<std::string> filesIn(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    // Sorting puts a name before the longer names that extend it, so the moved main file comes
    // first, ahead of its -shm and -wal companions. The caller takes element 0 as the main file.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SqlitePrefsCorruptFile, IsMovedAsideAndTheStoreStartsEmpty) {
    // regex_match must cover the whole name, so a companion ending in -wal or -shm cannot pass for
    // the main file.
    const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)");
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // A fresh directory for each damage keeps files moved aside in an earlier round out of the
        // listing.
        TempDir dir;
        const std::string file = dir / "prefs.sqlite3";
        damage.make(file);
        // By suffix. The -shm file is an index that SQLite rebuilds on open; it holds no data.
        std::map<std::string, std::string> originals;
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(file + suffix)) originals[suffix] = readFile(file + suffix);

        engine::Log log(false);
        {
            SqlitePrefs prefs(file, log);
            EXPECT_TRUE(prefs.persistent());
            // The sound store behind the truncated cases held this key, and the foreign database
            // held "a", so neither may be salvaged into the new store.
            EXPECT_FALSE(prefs.hasKey("DressUpGirl1?Anna"));
            EXPECT_FALSE(prefs.hasKey("a"));
            prefs.setInt("GirlNum", 1);
        }

        ASSERT_EQ(log.size(), 1u);
        const std::string line = log.lines()[0];
        EXPECT_NE(line.find(file), std::string::npos) << line;
        // The companions move too, also those that opening the file created.
        const auto moved = filesIn(dir.path(), "prefs.sqlite3.corrupt-");
        ASSERT_FALSE(moved.empty());
        ASSERT_TRUE(std::regex_match(moved[0], asideName)) << moved[0];
        EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
        for (const auto& name : moved) {
            // What follows the main file's name is the companion's suffix, so companions must
            // carry the same time stamp as the main file.
            const std::string suffix = name.substr(moved[0].size());
            EXPECT_TRUE(suffix == "" || suffix == "-wal" || suffix == "-shm") << name;
        }
        for (const auto& [suffix, bytes] : originals)
            EXPECT_TRUE(readFile(dir / (moved[0] + suffix)) == bytes) << "changed: " << suffix;

        engine::Log reopenLog(false);
        SqlitePrefs reopened(file, reopenLog);
        EXPECT_EQ(reopened.getInt("GirlNum"), 1);
        EXPECT_EQ(reopenLog.size(), 0u);
    }
}

// Two damaged files within the same second must not overwrite each other when moved aside.
TEST(SqlitePrefsCorruptFile, RepeatedDamageKeepsEveryMovedFile) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite3";
    engine::Log log(false);
    for (unsigned round = 0; round < 3; ++round) {
        writeFile(file, randomBytes(4096, 10 + round));
        // The store is closed at the end of each round, before the next round overwrites its file
        // with new garbage.
        SqlitePrefs prefs(file, log);
    }
    const auto moved = filesIn(dir.path(), "prefs.sqlite3.corrupt-");
    // The prefix also matches companions, so a count of 3 means one main file per round and
    // nothing else.
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : moved) contents.push_back(readFile(dir / name));
    for (unsigned round = 0; round < 3; ++round)
        EXPECT_EQ(std::count(contents.begin(), contents.end(), randomBytes(4096, 10 + round)), 1);
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
