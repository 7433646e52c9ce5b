#include <gtest/gtest.h>

#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

TEST(Singlton, FirstAccessStoresTheSceneInstanceAndALaterOneKeepsItAcrossLoads) {
    MiniMain m;
    engine::Engine& e = *m.engine;
    EXPECT_EQ(AdManager::Instance(e), m.ads);
    EXPECT_FALSE(m.ads->gameObject().survivesLoad());  // the first access marks nothing
    EXPECT_EQ(AdManager::Instance(e), m.ads);
    EXPECT_TRUE(m.ads->gameObject().survivesLoad());
}

TEST(Singlton, ALaterAccessDestroysAnotherInstanceButNotItsObject) {
    MiniMain m;
    engine::Engine& e = *m.engine;
    ASSERT_EQ(AdManager::Instance(e), m.ads);
    m.ads->gameObject().setActive(false);  // stored, but not found by the search any more
    engine::GameObject& other = e.createObject("OtherAds");
    auto& copy = other.addComponent<AdManager>();
    EXPECT_EQ(AdManager::Instance(e), m.ads);
    EXPECT_TRUE(copy.destroyed());
    EXPECT_FALSE(other.destroyed());
}

TEST(Singlton, ADestroyedInstanceIsReplacedByTheNextOneFound) {
    MiniMain m;
    engine::Engine& e = *m.engine;
    ASSERT_EQ(AdManager::Instance(e), m.ads);
    e.destroy(m.ads->gameObject());
    EXPECT_EQ(AdManager::Instance(e), nullptr);
    m.step(1.0 / 60);  // the destroyed one is freed
    auto& next = e.createObject("NextAds").addComponent<AdManager>();
    EXPECT_EQ(AdManager::Instance(e), &next);
}

}  // namespace
}  // namespace gametest
