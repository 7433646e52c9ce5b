#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdNetwork.h"
#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/engine/Engine.h"
#include "tests/support/ScriptedAdMob.h"
#include "tests/support/ScriptedAudienceNetwork.h"
#include "tests/support/ScriptedVideoNet.h"

namespace gametest {

namespace Seq = networks;

// The manager's configuration before its object goes live; the adapters named in `without` are
// left off the object.
struct AdsSetup {
    bool isTestMode = false;
    bool canAutoRequest = false;
    bool canUseAdmob = true;
    bool canUseFacebook = true;
    bool canUseRewardedVideo = true;
    bool canUseVideoNetAds = true;
    std::vector<AdManager::Ids> adIds{
        {"Admob", "ca-app-pub-1111111111111111~2222222222", "ca-app-pub-1111111111111111/0000000001",
         "ca-app-pub-1111111111111111/0000000002", "ca-app-pub-1111111111111111/0000000003"},
        {"Audience Network", "", "fb-banner", "fb-interstitial", "fb-rewarded"}};
    std::vector<AdManager::Sequence> priority{Seq::FB, Seq::FB, Seq::FB};
    std::vector<AdManager::Sequence> bannerPriority{Seq::FB, Seq::FB};
    std::set<std::string> without{};
    bool withManager = true;
    std::function<void(class AdsWorld&)> beforeStart{};  // once built, before the first frame
    // Given, the SDKs are the game's simulated networks with these settings instead of the
    // scripted ones.
    std::optional<ads::AdNetworkSettings> simulated{};
};

// The AdManager object with its seven adapters over the three scripted SDKs (or the simulated
// networks), started by one frame. Each notification a test fires reaches the adapters at the
// start of the next frame.
class AdsWorld {
public:
    explicit AdsWorld(const AdsSetup& setup = {});
    ~AdsWorld();

    void frames(int n = 1);
    bool logged(const std::string& line) const;  // a whole line, exactly
    std::size_t countLogged(const std::string& line) const;

    engine::Log log{false};
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<testsupport::ScriptedAdMob> admob;
    std::unique_ptr<testsupport::ScriptedAudienceNetwork> audience;
    std::unique_ptr<testsupport::ScriptedVideoNet> videoNet;
    std::unique_ptr<ads::SimulatedAdNetworks> simulated;

    engine::ObjectRef object;
    engine::Ref<AdManager> manager;
    engine::Ref<Admob_Banner> admobBanner;
    engine::Ref<Admob_Interstitial> admobInterstitial;
    engine::Ref<Admob_RewardedVideo> admobRewarded;
    engine::Ref<AdViewScene> fbBanner;
    engine::Ref<InterstitialAdScene> fbInterstitial;
    engine::Ref<RewardedVideoAdScene> fbRewarded;
    engine::Ref<videoNetAds> videoNetAdapter;
};

}  // namespace gametest
