#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"

namespace gametest {
namespace {

// A bare manager, with no adapters that would reach for the instance themselves.
class SingltonTest : public ::testing::Test {
protected:
    SingltonTest() { app::registerComponents(registry); }
    AdManager& manager(const char* objectName) { return e.createObject(objectName).addComponent<AdManager>(); }

    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine e{log, registry, DRESSUP_ASSETS_DIR};
};

TEST_F(SingltonTest, FirstAccessStoresTheSceneInstanceAndALaterOneKeepsItAcrossLoads) {
    AdManager& ads = manager("AdManager");
    EXPECT_EQ(AdManager::Instance(e), &ads);
    EXPECT_FALSE(ads.gameObject().survivesLoad());  // the first access marks nothing
    EXPECT_EQ(AdManager::Instance(e), &ads);
    EXPECT_TRUE(ads.gameObject().survivesLoad());
}

TEST_F(SingltonTest, ALaterAccessDestroysEveryOtherInstanceButNotItsObject) {
    AdManager& ads = manager("AdManager");
    ASSERT_EQ(AdManager::Instance(e), &ads);
    // Whether or not the stored one is found too, the copies go and their objects stay.
    for (bool storedActive : {false, true}) {
        SCOPED_TRACE(storedActive);
        ads.gameObject().setActive(storedActive);
        AdManager& copy = manager("OtherAds");
        EXPECT_EQ(AdManager::Instance(e), &ads);
        EXPECT_TRUE(copy.destroyed());
        EXPECT_FALSE(copy.gameObject().destroyed());
        EXPECT_EQ(ads.gameObject().survivesLoad(), storedActive);
        e.frame(1.0 / 60);
    }
}

TEST_F(SingltonTest, ADestroyedInstanceIsReplacedByTheNextOneFound) {
    AdManager& ads = manager("AdManager");
    ASSERT_EQ(AdManager::Instance(e), &ads);
    e.destroy(ads.gameObject());
    EXPECT_EQ(AdManager::Instance(e), nullptr);
    e.frame(1.0 / 60);  // the destroyed one is freed
    AdManager& next = manager("NextAds");
    EXPECT_EQ(AdManager::Instance(e), &next);
}

}  // namespace
}  // namespace gametest
