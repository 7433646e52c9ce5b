// Test labels: threaded
#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqlitePrefs;
using testsupport::TempDir;

class SqlitePrefsTest : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePrefs> open() { return std::make_unique<SqlitePrefs>(file, log); }

    // Runs one query on the file with plain SQLite, the way a tool would see the store.
    std::vector<std::string> query(const std::string& sql) {
        sqlite3* db = nullptr;
        std::vector<std::string> rows;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows.emplace_back(text ? text : "NULL");
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    TempDir dir;
    std::string file = dir / "prefs.sqlite3";
    engine::Log log{false};
};

TEST_F(SqlitePrefsTest, MissingKeysGiveTheDefaults) {
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("GirlNum"), 0);
    EXPECT_EQ(prefs->getInt("GirlNum", 7), 7);
    EXPECT_EQ(prefs->getString("Path"), "");
    EXPECT_EQ(prefs->getString("Path", "none"), "none");
    EXPECT_FALSE(prefs->hasKey("GirlNum"));
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(SqlitePrefsTest, ReadsSeeWritesAtOnceAndAfterReopen) {
    {
        auto prefs = open();
        prefs->setInt("max", INT_MAX);
        prefs->setInt("min", INT_MIN);
        prefs->setString("text", "253235229");
        prefs->setString("empty", "");
        // Before the frame ends nothing is saved yet, but reads already see the values.
        EXPECT_EQ(prefs->getInt("max"), INT_MAX);
        EXPECT_EQ(prefs->getInt("min"), INT_MIN);
        EXPECT_EQ(prefs->getString("text"), "253235229");
        EXPECT_TRUE(prefs->hasKey("empty"));
        prefs->endFrame();
        prefs->setInt("max", 5);  // a later frame wins, also on disk
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("max"), 5);
    EXPECT_EQ(prefs->getInt("min"), INT_MIN);
    EXPECT_EQ(prefs->getString("text"), "253235229");
    EXPECT_TRUE(prefs->hasKey("empty"));
    EXPECT_EQ(prefs->getString("empty", "default"), "");
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(SqlitePrefsTest, DeletedKeysStayDeleted) {
    {
        auto prefs = open();
        prefs->setInt("earlier", 1);
        prefs->setInt("same frame", 2);
        prefs->setInt("kept", 3);
        prefs->endFrame();
        prefs->deleteKey("earlier");
        prefs->setInt("same frame", 4);
        prefs->deleteKey("same frame");
        prefs->deleteKey("never written");
        EXPECT_FALSE(prefs->hasKey("earlier"));
        EXPECT_FALSE(prefs->hasKey("same frame"));
        EXPECT_EQ(prefs->getInt("earlier", -1), -1);
    }
    auto prefs = open();
    EXPECT_FALSE(prefs->hasKey("earlier"));
    EXPECT_FALSE(prefs->hasKey("same frame"));
    EXPECT_EQ(prefs->getInt("kept"), 3);
    EXPECT_EQ(query("SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});
}

// A key holds one kind at a time; the getter of the other kind gives its default.
TEST_F(SqlitePrefsTest, KeyChangesKind) {
    {
        auto prefs = open();
        prefs->setString("k", "12");
        EXPECT_EQ(prefs->getInt("k", -1), -1);
        prefs->setInt("k", 3);
        EXPECT_EQ(prefs->getString("k", "default"), "default");
        EXPECT_EQ(prefs->getInt("k"), 3);
        prefs->flush();
        EXPECT_EQ(query("SELECT typeof(value) FROM prefs WHERE key = 'k'"),
                  std::vector<std::string>{"integer"});
        prefs->setString("k", "back to text");
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getString("k"), "back to text");
    EXPECT_EQ(prefs->getInt("k", -1), -1);
}

TEST_F(SqlitePrefsTest, AnyKeyRoundTripsAsData) {
    const std::vector<std::string> keys = {
        "DressUpGirl3?Anna",
        "it's",
        "\"quoted\"",
        "?",
        "?1",
        ":name",
        "'; DROP TABLE prefs; --",
        "key' OR '1'='1",
        "",
        " ",
        std::string("nul\0inside", 10),
        "Ünïcødé 👗",
        std::string(2000, 'k'),
    };
    {
        auto prefs = open();
        for (const auto& key : keys) prefs->setString(key, "value of " + key);
    }
    auto prefs = open();
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(prefs->getString(key), "value of " + key);
    }
    EXPECT_EQ(query("SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(keys.size())});
}

TEST_F(SqlitePrefsTest, FileHasTheDocumentedSchema) {
    auto prefs = open();
    prefs->setInt("number", 42);
    prefs->setString("text", "42");
    prefs->flush();
    EXPECT_EQ(query("SELECT sql FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"});
    EXPECT_EQ(query("SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"number=integer", "text=text"}));
    EXPECT_EQ(query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePrefsTest, ZeroLengthFileIsAnEmptyStore) {
    testsupport::writeFile(file, "");
    {
        auto prefs = open();
        EXPECT_TRUE(prefs->persistent());
        EXPECT_FALSE(prefs->hasKey("x"));
        prefs->setInt("x", 1);
    }
    EXPECT_EQ(open()->getInt("x"), 1);
    EXPECT_EQ(log.size(), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

// A file that cannot be opened at all is left where it is; the game goes on in memory.
TEST_F(SqlitePrefsTest, UnopenableFileKeepsValuesInMemoryOnly) {
    std::filesystem::create_directory(file);
    auto prefs = open();
    EXPECT_FALSE(prefs->persistent());
    prefs->setInt("x", 1);
    prefs->endFrame();
    prefs->flush();
    EXPECT_EQ(prefs->getInt("x"), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot open " + file), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace

namespace {

// Another connection that holds the store's write lock, as another program would.
class WriteLock {
public:
    explicit WriteLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool held() const { return held_; }
    void release() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace

// A commit of its own reaches memory only once it is on disk; one that fails changes nothing,
// while the frames before it stay kept and are saved once the lock goes.
TEST_F(SqlitePrefsTest, AFailedCommitChangesNothingAndKeptFramesAreTriedAgain) {
    auto prefs = open();
    prefs->setInt("record", 1);
    prefs->flush();
    WriteLock lock(file);
    ASSERT_TRUE(lock.held());
    prefs->setInt("frame", 2);
    prefs->endFrame();
    platform::PrefsBatch changes;
    changes.setInt("record", 3);
    changes.setString("path", "p");
    const auto commit = prefs->commit(std::move(changes));
    EXPECT_EQ(prefs->getInt("record"), 1);  // not before it is on disk
    prefs->flush();
    ASSERT_TRUE(commit->done());
    EXPECT_FALSE(commit->succeeded());
    EXPECT_TRUE(commit->error().starts_with("store locked: ")) << commit->error();
    EXPECT_EQ(prefs->getInt("record"), 1);
    EXPECT_FALSE(prefs->hasKey("path"));
    EXPECT_EQ(prefs->getInt("frame"), 2);
    EXPECT_EQ(log.count("cannot save to " + file), 1u);

    lock.release();
    // The kept frame is tried again by itself, with no new write: each flush wakes a try, and a
    // try that meets the lock still going away (it waits for no lock while failing) leaves the
    // next to a later flush.
    for (int i = 0; i < 100 && !log.contains("works again"); ++i) prefs->flush();
    EXPECT_TRUE(log.contains("works again"));
    prefs.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("frame"), 2);
    EXPECT_EQ(reopened->getInt("record"), 1);
    EXPECT_FALSE(reopened->hasKey("path"));
}

// A lock held past the exit delays it by one try's wait at most (PrefsWriter::kLockWait, 0.5 s);
// the bound here leaves ten times the room.
TEST_F(SqlitePrefsTest, TheExitWaitsAMomentAtMostForALockedStore) {
    auto prefs = open();
    prefs->setInt("before", 1);
    prefs->flush();
    WriteLock lock(file);
    ASSERT_TRUE(lock.held());
    prefs->setInt("x", 1);
    prefs->flush();
    const auto start = std::chrono::steady_clock::now();
    prefs.reset();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, 10 * platform::PrefsWriter::kLockWait);
    EXPECT_TRUE(log.contains("1 changes are not saved to " + file)) << log.lines().back();
}

// A scripted run flushes every frame. While another program holds the store, only the first
// failed try waits for the lock: a hundred frames that write, each flushed, cost about one lock
// wait, not a hundred (the bound leaves ten times the room), and exit still gives up.
TEST_F(SqlitePrefsTest, FlushesAgainstAHeldStoreWaitForTheLockOnce) {
    auto prefs = open();
    prefs->setInt("before", 1);
    prefs->flush();
    WriteLock lock(file);
    ASSERT_TRUE(lock.held());
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 100; ++frame) {
        prefs->setInt("frame", frame);
        prefs->endFrame();
        prefs->flush();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10 * platform::PrefsWriter::kLockWait);
    EXPECT_EQ(log.count("cannot save to " + file), 1u);
    EXPECT_EQ(prefs->getInt("frame"), 99);
    prefs.reset();
    EXPECT_TRUE(log.contains("1 changes are not saved to " + file)) << log.lines().back();
}

// A store another program holds exclusively is read as it is: its values show, and nothing is
// written, a commit failing at once with the reason.
TEST_F(SqlitePrefsTest, AStoreLockedExclusivelyIsReadReadOnly) {
    open()->setInt("GirlNum", 4);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto prefs = open();
        EXPECT_FALSE(prefs->writable());
        EXPECT_TRUE(prefs->writability().error().starts_with("store locked")) << prefs->writability().error();
        EXPECT_EQ(prefs->getInt("GirlNum"), 4);
        EXPECT_TRUE(log.contains("read it read-only"));
        platform::PrefsBatch changes;
        changes.setInt("GirlNum", 5);
        const auto commit = prefs->commit(std::move(changes));
        EXPECT_TRUE(commit->done());
        EXPECT_NE(commit->error().find("cannot be written"), std::string::npos);
        EXPECT_EQ(prefs->getInt("GirlNum"), 4);
    }
    sqlite3_close(other);
    EXPECT_EQ(open()->getInt("GirlNum"), 4);
}
