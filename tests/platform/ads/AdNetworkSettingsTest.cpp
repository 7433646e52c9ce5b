/*
 * Checks how the settings of the simulated ad networks are read from JSON. The shipped file goes
 * through load and the short texts straight through parse. Both give a result that holds either
 * the settings or an error text, so a test looks at the result first and then reads the entries by
 * network key.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SimulatedAdNetworks.h"

namespace {

TEST(AdNetworkSettings, TheShippedFileReadsWithEveryNetworkFilledAndChildDirected) {
    auto s = ads::AdNetworkSettings::load(ads::SimulatedAdNetworks::settingsFile(DRESSUP_ASSETS_DIR));
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->childDirected);
    for (const auto& [key, n] : s->networks) {
        EXPECT_GT(n.fillRate, 0.0) << key;
        EXPECT_GT(n.adSeconds, 0.0) << key;
    }
    EXPECT_EQ(s->network("videoNet").defaultPlacement, "video");
}

// Defaults apply key by key: admob is given in part, and its adSeconds still equals that of a
// freshly built NetworkSettings. Comparing with such an object lets these checks follow a changed
// default; pixelsPerPoint is compared with a written 3.0 instead.
TEST(AdNetworkSettings, KeysLeftOutKeepTheirDefaultsAndGivenOnesOverride) {
    auto s = ads::AdNetworkSettings::parse(
        R"({"childDirected": false, "admob": {"fillRate": 0.25, "loadSeconds": 0, "failureMessage": "empty"},
            "videoNet": {"placements": ["a"], "skippablePlacements": []}})");
    ASSERT_TRUE(s) << s.error();
    EXPECT_FALSE(s->childDirected);
    EXPECT_EQ(s->network("admob").fillRate, 0.25);
    EXPECT_EQ(s->network("admob").loadSeconds, 0.0);
    EXPECT_EQ(s->network("admob").failureMessage, "empty");
    EXPECT_EQ(s->network("admob").adSeconds, ads::NetworkSettings{}.adSeconds);
    EXPECT_EQ(s->network("audienceNetwork").fillRate, ads::NetworkSettings{}.fillRate);
    EXPECT_EQ(s->network("videoNet").placements, std::vector<std::string>{"a"});
    EXPECT_TRUE(s->network("videoNet").skippablePlacements.empty());
    EXPECT_EQ(s->pixelsPerPoint, 3.0);
}

// The error only has to contain the expected words. The limits differ by key: adSeconds refuses 0,
// while loadSeconds takes 0, as the test above shows, and refuses -1.
TEST(AdNetworkSettings, BadValuesAreRefusedWithTheirKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"admob": {"fillRate": 1.5}})", "admob: fillRate"},
        {R"({"admob": {"fillRate": "all"}})", "admob: fillRate"},
        {R"({"audienceNetwork": {"loadSeconds": -1}})", "audienceNetwork: loadSeconds"},
        {R"({"videoNet": {"adSeconds": 0}})", "videoNet: adSeconds"},
        {R"({"videoNet": {"placements": [1]}})", "videoNet: placements"},
        {R"({"admob": {"fill": 1}})", "admob: unknown key fill"},
        {R"({"banner": {}})", "unknown key banner"},
        {R"({"childDirected": 1})", "childDirected"},
        {R"({"pixelsPerPoint": 0})", "pixelsPerPoint"},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = ads::AdNetworkSettings::parse(text);
        EXPECT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find(expected), std::string::npos) << text << " -> " << parsed.error();
    }
    const auto missing = ads::AdNetworkSettings::load("/nonexistent/networks.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot read"), std::string::npos);
}

}  // namespace
