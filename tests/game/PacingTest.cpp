#include <gtest/gtest.h>

#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

// Requests expected after n counted actions from start-up, when the first one comes at `first`
// and then every fifth.
int expectedRequests(int n, int first) { return n >= first ? 1 + (n - first) / 5 : 0; }

struct PacingCase {
    const char* site;
    int firstRequestAt;
    void (*act)(MiniMain&);
    int (*counter)();
};

const PacingCase kSites[] = {
    {"Replacement", 6, [](MiniMain& m) { m.gm->Replacement(); }, [] { return GameManager::trackAd; }},
    {"SelectedButton", 5, [](MiniMain& m) { m.cc->SelectedButton(1); }, [] { return CanvasController::trackAd; }},
};

// Each pacing request shows the interstitial that the manager keeps loaded.
TEST(Pacing, RequestsAtTheFirstThresholdAndThenEveryFifthUnlessNoAds) {
    for (const PacingCase& site : kSites)
        for (int noAds : {0, 1}) {
            SCOPED_TRACE(std::string(site.site) + " No_Ads=" + std::to_string(noAds));
            MiniMain m({.prefs = {{"No_Ads", noAds}}});
            const int start = site.counter();
            for (int n = 1; n <= 21; ++n) {
                m.readyInterstitial();  // every request finds one to show
                site.act(m);
                ASSERT_EQ(m.requests(), noAds == 1 ? 0 : expectedRequests(n, site.firstRequestAt)) << "after " << n;
            }
            // With "No_Ads" 1 the counter keeps rising.
            if (noAds == 1) {
                EXPECT_EQ(site.counter(), start + 21);
            }
        }
}

TEST(Pacing, TheFirstCountedActionAfterNoAdsEndsRequestsAtOnce) {
    for (const PacingCase& site : kSites) {
        SCOPED_TRACE(site.site);
        MiniMain m({.prefs = {{"No_Ads", 1}}});
        m.readyInterstitial();
        for (int n = 0; n < 8; ++n) site.act(m);
        m.prefs->setInt("No_Ads", 0);
        site.act(m);
        EXPECT_EQ(m.requests(), 1);
        EXPECT_EQ(site.counter(), 1);
    }
}

TEST(Pacing, StartNewGameRequestsEveryTimeEvenWithNoAds) {
    MiniMain m({.prefs = {{"No_Ads", 1}}});
    m.readyInterstitial();
    m.gm->StartNewGame(1);
    m.readyInterstitial();
    m.gm->StartNewGame(1);
    EXPECT_EQ(m.requests(), 2);
    // Its category selection still counts for that site's pacing.
    EXPECT_EQ(CanvasController::trackAd, 3);
}

TEST(Pacing, WithoutAnAdManagerTheCountersStillRunAndNothingFails) {
    MiniMain m({.withAdManager = false});
    for (int n = 0; n < 6; ++n) m.gm->Replacement();
    for (int n = 0; n < 5; ++n) m.cc->SelectedButton(0);
    m.gm->StartNewGame(1);
    EXPECT_EQ(GameManager::trackAd, 1);
    EXPECT_EQ(CanvasController::trackAd, 2);
}

// A script sets a counter by name (`set @GameManager GameManager trackAd 5`) and the site's
// next counted action is the one that requests: the name reaches the counter the site counts
// with, not a copy.
TEST(Pacing, ACounterSetByNameIsTheOneTheSiteCounts) {
    const struct {
        PacingCase site;
        engine::Component* (*owner)(MiniMain&);
    } cases[] = {
        {kSites[0], [](MiniMain& m) -> engine::Component* { return m.gm; }},
        {kSites[1], [](MiniMain& m) -> engine::Component* { return m.cc; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site.site);
        MiniMain m;
        engine::Component* owner = c.owner(m);
        const engine::FieldInfo* counter = owner->type().field("trackAd");
        ASSERT_TRUE(counter && counter->isStatic);
        ASSERT_TRUE(counter->fromText(owner, "5"));
        m.readyInterstitial();
        c.site.act(m);
        EXPECT_EQ(m.requests(), 1);
        EXPECT_EQ(c.site.counter(), 1);
        EXPECT_TRUE(counter->matches(owner, "1"));
    }
}

}  // namespace
}  // namespace gametest
