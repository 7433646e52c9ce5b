/*
 * Builds an ad test world: an engine, one set of ad SDKs, and an object carrying the manager and
 * its adapters. The object is configured while detached, then attached, and one frame starts it.
 * From then on a test moves time forward with frames() and reads results from the components or
 * the log.
 */
#include "tests/game/AdsWorld.h"

#include <algorithm>

#include "app/GameRegistry.h"
#include "tests/support/AdAdapters.h"

namespace gametest {

AdsWorld::AdsWorld(const AdsSetup& setup) {
    app::registerComponents(registry);
    engine = std::make_unique<engine::Engine>(log, registry, DRESSUP_ASSETS_DIR);
    if (setup.simulated) {
        simulated = std::make_unique<ads::SimulatedAdNetworks>(*engine, *setup.simulated, true);
    } else {
        admob = std::make_unique<testsupport::ScriptedAdMob>(*engine);
        audience = std::make_unique<testsupport::ScriptedAudienceNetwork>(*engine);
        videoNet = std::make_unique<testsupport::ScriptedVideoNet>(*engine);
    }

    // Detached, so the manager's fields can be set before the object goes live.
    auto o = engine->makeDetached("AdManager");
    if (setup.withManager) {
        manager = &o->addComponent<AdManager>();
        manager->isTestMode = setup.isTestMode;
        manager->canAutoRequest = setup.canAutoRequest;
        manager->canUseAdmob = setup.canUseAdmob;
        manager->canUseFacebook = setup.canUseFacebook;
        manager->canUseRewardedVideo = setup.canUseRewardedVideo;
        manager->canUseVideoNetAds = setup.canUseVideoNetAds;
        manager->adIds = setup.adIds;
        manager->videoNetId = "game-7";
        manager->priority = setup.priority;
        manager->bannerPriority = setup.bannerPriority;
        manager->admobTestIds = {"test units", "", "ca-app-pub-3940256099942544/6300978111",
                                 "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"};
    }
    testsupport::addEveryAdapter(*o, registry, setup.without);
    admobBanner = o->getComponent<Admob_Banner>();
    admobInterstitial = o->getComponent<Admob_Interstitial>();
    admobRewarded = o->getComponent<Admob_RewardedVideo>();
    fbBanner = o->getComponent<AdViewScene>();
    fbInterstitial = o->getComponent<InterstitialAdScene>();
    fbRewarded = o->getComponent<RewardedVideoAdScene>();
    videoNetAdapter = o->getComponent<videoNetAds>();
    // Taken before the move below gives the object to the engine.
    object = o.get();
    engine->attach(std::move(o), nullptr);
    // Runs with the object attached and the references filled in, but before any frame has run.
    if (setup.beforeStart) setup.beforeStart(*this);
    frames(1);
}

// The SDKs were built over *engine, so they go before it. The log and registry are declared ahead
// of the engine and outlive it.
AdsWorld::~AdsWorld() {
    simulated.reset();
    admob.reset();
    audience.reset();
    videoNet.reset();
    engine.reset();
}

void AdsWorld::frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
}

bool AdsWorld::logged(const std::string& line) const { return countLogged(line) > 0; }

// Compares whole lines, so a line that merely contains the text does not count.
std::size_t AdsWorld::countLogged(const std::string& line) const {
    const auto lines = log.lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace gametest
