// Test labels: threaded
#include "platform/prefs/NumberedKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

using platform::NumberedKeys;
using platform::SqlitePrefs;

TEST(NumberedKeys, SplitsAKeyIntoStemAndItsLastRunOfDigits) {
    struct Case {
        const char* key;
        // Empty means the key must not split at all, and `number` is then not looked at. A stem of
        // "" is a real answer: "12" splits into "" and 12.
        std::optional<std::string> stem;
        int number;
    };
    const Case cases[] = {
        {"GirlPath12", "GirlPath", 12},
        {"GirlPath0", "GirlPath", 0},
        {"12", "", 12},
        {"Girl12SCARC2", "Girl12SCARC", 2},
        {"p2147483647", "p", INT_MAX},
        {"GirlPath012", std::nullopt, 0},   // a leading zero: no number
        {"GirlPath00", std::nullopt, 0},
        {"p2147483648", std::nullopt, 0},   // past INT_MAX
        {"p99999999999999999999", std::nullopt, 0},
        {"GirlPath", std::nullopt, 0},
        {"Girl12SCARC", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<NumberedKeys::Split> split = NumberedKeys::split(c.key);
        // Has to be an ASSERT: past this line both optionals are known to agree, so `*c.stem`
        // below is read only when it holds a value.
        ASSERT_EQ(split.has_value(), c.stem.has_value()) << c.key;
        if (!split) continue;
        EXPECT_EQ(split->stem, *c.stem) << c.key;
        EXPECT_EQ(split->number, c.number) << c.key;
    }
}

TEST(NumberedKeys, AnswersPerStemInOrderAndBelowABound) {
    NumberedKeys index;
    // The keys go in out of order, so the ascending answers below cannot come from insertion
    // order. "GirlPath07" and "GirlNum" do not split, so they add nothing under any stem.
    for (const char* key : {"GirlPath10", "GirlPath3", "GirlPath1", "BoyPath2", "GirlPath07", "GirlNum", "Girl3SCARC"})
        index.add(key);
    index.add("GirlPath3");  // again: still once
    EXPECT_EQ(index.numbersAfter("GirlPath"), (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(index.numbersAfter("BoyPath"), (std::vector<int>{2}));
    EXPECT_TRUE(index.numbersAfter("Girl").empty());  // "Girl3SCARC" ends in letters
    EXPECT_EQ(index.highestAfter("GirlPath", INT_MAX), 10);
    // The bound is inclusive and need not be a number in the index: 9 falls back to 3, while 1
    // finds 1 itself.
    EXPECT_EQ(index.highestAfter("GirlPath", 9), 3);
    EXPECT_EQ(index.highestAfter("GirlPath", 1), 1);
    EXPECT_EQ(index.highestAfter("GirlPath", 0), std::nullopt);
    EXPECT_EQ(index.highestAfter("CatPath", INT_MAX), std::nullopt);
    index.remove("GirlPath10");
    // Removing a key that is already gone must leave 1 and 3 alone.
    index.remove("GirlPath10");
    index.remove("GirlPath07");  // never indexed
    index.remove("BoyPath2");
    EXPECT_EQ(index.numbersAfter("GirlPath"), (std::vector<int>{1, 3}));
    EXPECT_EQ(index.highestAfter("BoyPath", INT_MAX), std::nullopt);
}

// What the store's index says, against a walk of every key, after each of a long run of mixed
// writes, deletes, commits of their own (some overtaken by later frame writes) and reopenings.
class StoreIndex : public ::testing::Test {
protected:
    // Each call opens the same file, so a reopened store has to build its answers from what the
    // earlier one left there.
    std::unique_ptr<SqlitePrefs> open() { return std::make_unique<SqlitePrefs>(dir / "prefs.sqlite3", log); }

    // The expected answer, worked out without the index. The stem is compared again after the
    // prefix walk because "PP4" also starts with "P" but belongs to "PP".
    static std::vector<int> walked(platform::Prefs& prefs, const std::string& stem) {
        std::vector<int> numbers;
        for (const std::string& key : prefs.keysStartingWith(stem)) {
            const std::optional<NumberedKeys::Split> split = NumberedKeys::split(key);
            if (split && split->stem == stem) numbers.push_back(split->number);
        }
        // Text order is not number order ("P10" comes before "P2"), and the result is compared
        // with an ascending list.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    testsupport::TempDir dir;
    engine::Log log{false};
};

TEST_F(StoreIndex, FollowsEveryChangeOfTheStore) {
    const std::vector<std::string> keys = {"P1", "P2", "P10", "P01", "P", "Q3", "P2x", "PP4", "P2147483647"};
    // A fixed seed, and `%` instead of a distribution, repeat the same steps on each run, so a
    // failing step number can be reproduced.
    std::mt19937 random(7);
    auto pick = [&] { return keys[random() % keys.size()]; };
    std::unique_ptr<SqlitePrefs> prefs = open();
    for (int step = 0; step < 600; ++step) {
        switch (random() % 8) {
            case 0: prefs->setInt(pick(), step); break;
            case 1: prefs->setString(pick(), "v"); break;
            case 2:
            case 3: prefs->deleteKey(pick()); break;
            case 4: {
                platform::PrefsBatch changes;
                // The two picks may name the same key, so a batch can also set and erase one key.
                changes.setString(pick(), "c");
                changes.erase(pick());
                prefs->commit(std::move(changes));
                if (random() % 2) prefs->setInt(pick(), -step);  // may overtake the commit
                break;
            }
            case 5: prefs->endFrame(); break;
            case 6: prefs->flush(); break;
            case 7:
                if (random() % 4 == 0) {
                    // The old store is destroyed first. Assigning `open()` directly would
                    // construct the new one while the old still had the file open.
                    prefs.reset();
                    prefs = open();
                }
                break;
        }
        // Checked after each step, whether or not it flushed, so the index must agree with the
        // walk while writes are still pending too.
        for (const char* stem : {"P", "Q", "PP"}) {
            const std::vector<int> expected = walked(*prefs, stem);
            ASSERT_EQ(prefs->numbersAfter(stem), expected) << "step " << step << ", stem " << stem;
            // `expected` is sorted, so its last number is the highest. The INT_MAX bound leaves
            // nothing out, not even "P2147483647".
            const std::optional<int> highest =
                expected.empty() ? std::nullopt : std::optional<int>(expected.back());
            ASSERT_EQ(prefs->highestNumberAfter(stem, INT_MAX), highest) << "step " << step;
        }
    }
}

}  // namespace
