// Test labels: threaded
#include <gtest/gtest.h>

#include "gallery/BoyLook.h"
#include "tests/gallery/SaveScene.h"

namespace {

TEST(BoyLook, TheLookSaysWhichPictureEachLayerShows) {
    gallerytest::SaveScene s;
    BoyLook& look = *s.look;
    EXPECT_EQ(look.look(), "0,0,-,0");  // hair 0, tops 0, no cap, the first background
    s.boyTops->setActive(false);
    EXPECT_EQ(look.look(), "0,-,-,0");

    // Three entries leave the background alone, so look() still ends in 0. The tops hidden above
    // must be switched on again.
    look.ShowLook("2,1,0");
    EXPECT_TRUE(s.boyHair->child(2)->activeSelf());
    EXPECT_FALSE(s.boyHair->child(0)->activeSelf());
    EXPECT_TRUE(s.boyTops->activeSelf());
    EXPECT_TRUE(s.boyTops->child(1)->activeSelf());
    EXPECT_TRUE(s.boyCap->activeSelf());
    EXPECT_EQ(look.look(), "2,1,0,0");

    look.ShowLook("-,0,-");
    EXPECT_EQ(look.look(), "-,0,-,0");
}

TEST(BoyLook, EntriesThatDoNotFitTheLayersLeaveThemAsTheyAre) {
    gallerytest::SaveScene s;
    BoyLook& look = *s.look;
    // The starting state for the whole loop. The texts build on each other, as no reset happens
    // between them.
    look.ShowLook("1,1,0");
    for (const char* stale : {"1,1,0,4,5", "9,0", "x,y,z", "1", ""}) {
        look.ShowLook(stale);
        EXPECT_TRUE(s.boyHair->child(1)->activeSelf()) << stale;
    }
    EXPECT_EQ(look.look(), "1,0,0,4");  // "9,0" fits its tops entry only; the fourth entry is the background
}

}  // namespace
