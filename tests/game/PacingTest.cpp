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

TEST(Pacing, BothCountersAreDeclaredForScripts) {
    MiniMain m;
    const engine::FieldInfo* editorCounter = m.gm->type().field("trackAd");
    const engine::FieldInfo* selectionCounter = m.cc->type().field("trackAd");
    ASSERT_TRUE(editorCounter && selectionCounter);
    EXPECT_TRUE(editorCounter->isStatic && selectionCounter->isStatic);
    ASSERT_TRUE(editorCounter->fromText(m.gm, "4"));
    EXPECT_EQ(GameManager::trackAd, 4);
    EXPECT_TRUE(selectionCounter->matches(m.cc, "1"));
}

}  // namespace
}  // namespace gametest
