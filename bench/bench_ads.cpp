// What the advertising costs the frame loop in the window (where it never waits for the networks'
// threads): the manager's once-a-frame poll over its seven adapters and the three simulated
// networks, with every ad loaded, and with networks that fill nothing and answer at once (every
// adapter asks again on every answer).
#include <benchmark/benchmark.h>

#include "ads/AdManager.h"
#include "ads/AdNetwork.h"
#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"
#include "app/GameRegistry.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/engine/Engine.h"

namespace {

struct AdScene {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    std::unique_ptr<ads::SimulatedAdNetworks> networks;
    AdManager* manager = nullptr;

    explicit AdScene(double fillRate) {
        app::registerComponents(reg);
        ads::AdNetworkSettings settings;
        for (auto& [key, n] : settings.networks) {
            n.fillRate = fillRate;
            n.loadSeconds = fillRate > 0 ? 0.1 : 0.0;
        }
        networks = std::make_unique<ads::SimulatedAdNetworks>(eng, settings, false);
        auto o = eng.makeDetached("AdManager");
        manager = &o->addComponent<AdManager>();
        manager->isTestMode = manager->canAutoRequest = manager->canUseAdmob = manager->canUseFacebook = true;
        manager->canUseRewardedVideo = manager->canUseVideoNetAds = true;
        manager->adIds = {{"Admob", "ca-app-pub-3940256099942544~3347511713", "", "", ""}, {"FB", "", "b", "i", "r"}};
        manager->admobTestIds = {"", "", "ca-app-pub-3940256099942544/6300978111",
                                 "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"};
        manager->videoNetId = "bench";
        manager->priority = {networks::Admob, networks::FB, networks::VideoNet};
        o->addComponent<Admob_Banner>();
        o->addComponent<Admob_Interstitial>();
        o->addComponent<Admob_RewardedVideo>();
        o->addComponent<AdViewScene>();
        o->addComponent<InterstitialAdScene>();
        o->addComponent<RewardedVideoAdScene>();
        o->addComponent<videoNetAds>();
        eng.attach(std::move(o), nullptr);
        // Until every network has answered at least once.
        for (int i = 0; i < 100000 && fillRate > 0 && !(manager->isInterstitialReady() && manager->isRewardedVideoReady());
             ++i)
            eng.frame(1.0 / 60);
    }
    ~AdScene() { networks.reset(); }
};

void BM_AdFrameEverythingLoaded(benchmark::State& state) {
    AdScene s(1.0);
    for (auto _ : state) s.eng.frame(1.0 / 60);
}
BENCHMARK(BM_AdFrameEverythingLoaded)->Unit(benchmark::kMicrosecond);

void BM_AdFrameNothingFills(benchmark::State& state) {
    AdScene s(0.0);
    for (auto _ : state) s.eng.frame(1.0 / 60);
    state.counters["requests"] = static_cast<double>(s.log.count("failed to load"));
}
BENCHMARK(BM_AdFrameNothingFills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
