/*
 * Creates recording ads for the game and delivers their events through a thread of its own. Each
 * ad is both returned and kept in a public list, so a test can fire events on it later.
 */
#include "tests/support/ScriptedAdMob.h"

#include "platform/engine/Engine.h"

namespace testsupport {

ScriptedAdMob::ScriptedAdMob(engine::Engine& engine) : engine_(engine), thread_(engine, "test-admob", true) {
    engine_.provide<ads::AdMobSdk>(this);
}

ScriptedAdMob::~ScriptedAdMob() {
    engine_.provide<ads::AdMobSdk>(nullptr);
    thread_.stop();
}

std::shared_ptr<ads::AdMobBannerView> ScriptedAdMob::createBanner(const std::string& adUnitId, ads::AdSize size,
                                                                  ads::AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->unitId = adUnitId;
    b->size = size;
    b->position = position;
    banners.push_back(b);
    return b;
}

std::shared_ptr<ads::AdMobInterstitial> ScriptedAdMob::createInterstitial(const std::string& adUnitId) {
    auto i = std::make_shared<Interstitial>();
    i->sdk = this;
    i->unitId = adUnitId;
    interstitials.push_back(i);
    return i;
}

void ScriptedAdMob::Interstitial::loadAd(const ads::AdRequest&) {
    ++loads;
    if (!sdk->fillEveryInterstitial) return;
    // fire() needs the owning shared pointer, so it is looked up in the list by address.
    for (auto& mine : sdk->interstitials)
        if (mine.get() == this) sdk->fire(mine, &ads::AdMobInterstitial::onAdLoaded);
}

void ScriptedAdMob::fireRewarded(ads::Reward reward) {
    // Held weakly: a reward still queued when the video object is gone fires nothing.
    std::weak_ptr<RewardBasedVideo> weak = rewarded;
    thread_.notify([weak, reward] {
        if (auto a = weak.lock()) a->onAdRewarded.fire(*a, reward);
    });
}

}  // namespace testsupport
