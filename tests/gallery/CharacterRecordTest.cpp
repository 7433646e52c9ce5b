// Test labels: threaded
#include "gallery/CharacterRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

// Path keys whose number no record can carry (0, past the highest record number, a leading
// zero) are no saved picture: neither the list nor the highest number counts them.
TEST(CharacterRecordNumbers, OnlyRecordNumbersCount) {
    testsupport::TempDir dir;
    engine::Log log(false);
    platform::SqlitePrefs prefs(dir / "prefs.sqlite3", log);
    EXPECT_EQ(CharacterRecord::highestWithPath(prefs, "Girl"), std::nullopt);
    for (const char* key : {"GirlPath0", "GirlPath2147483647", "GirlPath012", "GirlPath5", "GirlPath40", "BoyPath90"})
        prefs.setString(key, "x");
    EXPECT_EQ(CharacterRecord::numbersWithPath(prefs, "Girl"), (std::vector<int>{5, 40}));
    EXPECT_EQ(CharacterRecord::highestWithPath(prefs, "Girl"), 40);
    prefs.deleteKey("GirlPath40");
    prefs.deleteKey("GirlPath5");
    EXPECT_EQ(CharacterRecord::highestWithPath(prefs, "Girl"), std::nullopt);
    EXPECT_EQ(CharacterRecord::highestWithPath(prefs, "Boy"), 90);
}

}  // namespace
