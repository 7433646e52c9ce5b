/*
 * Holds the constant table that turns the manager's general requests into calls on each network's
 * own adapters. AdManager picks an entry by walking the table or by looking up a number, tests its
 * switch and adapter where the duty needs them, then calls through the entry's function pointers.
 * The entries keep no state: switches and adapter references live on the AdManager passed in,
 * loaded and reward flags on the adapters. findAdapters has to run before the other functions are
 * of use, which the manager sees to in onEnable.
 */
#include "ads/AdNetwork.h"

#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"

namespace {

using M = AdManager;

// Makes one plain function per adapter field, since the entries hold bare function pointers that
// cannot carry along which field to test. The ready, show, load, request and destroy functions
// dereference the adapter without testing it, so callers must ask this first.
template <auto adapter>
bool present(const AdManager& m) {
    return static_cast<bool>(m.*adapter);
}

// The order of the entries matters and is not that of their numbers: Admob is number 1 but stands
// first. With both banner networks switched on, ShowBannerAlternate gets Admob for a position
// holding 0 and FB for one holding 1. DestroyBanner walks backwards, so FB's banner is disposed of
// before AdMob's destroy can raise an exception and end the walk. A function pointer left out of
// an entry is null, so VideoNet's missing load makes the manager skip its load requests.
const AdNetwork kNetworks[] = {
    {.name = networks::Admob,
     .layoutName = "Admob",
     .switchedOn = &M::canUseAdmob,
     .findAdapters =
         [](M& m) {
             // Looked up whether or not canUseAdmob is set, so the switch can be turned on later
             // without enabling the manager again.
             m.admob_Banner = m.getComponent<Admob_Banner>();
             m.admob_Interstitial = m.getComponent<Admob_Interstitial>();
             m.admob_RewardedVideo = m.getComponent<Admob_RewardedVideo>();
         },
     .idsEntry = 0,
     .interstitial = {.adapter = "Admob_Interstitial",
                      .present = present<&M::admob_Interstitial>,
                      .ready = [](const M& m) { return m.admob_Interstitial->isAdmobInterstitialLoaded; },
                      .show = [](M& m) { m.admob_Interstitial->ShowAdmobInterstitial(); },
                      .load =
                          [](M& m) {
                              // LoadInterstitialAd asks every switched-on network without checking
                              // ready, so this test keeps a direct call from requesting over an ad
                              // that is already loaded.
                              if (!m.admob_Interstitial->isAdmobInterstitialLoaded)
                                  m.admob_Interstitial->RequestAdmobInterstital();
                          }},
     .rewardedVideo = {.adapter = "Admob_RewardedVideo",
                       .present = present<&M::admob_RewardedVideo>,
                       .ready = [](const M& m) { return m.admob_RewardedVideo->isAdmobRewadedVideoLoaded(); },
                       .show = [](M& m) { m.admob_RewardedVideo->ShowAdmobRewardedVideo(); },
                       .load = [](M& m) { m.admob_RewardedVideo->RequestAdmobRewardedVideo(); }},
     .rewardEarned = [](const M& m) { return m.admob_RewardedVideo && m.admob_RewardedVideo->canGiveAdmobRewad; },
     .clearReward =
         [](M& m) {
             // ReportRewardIsGiven calls this for every entry, switched on or not, without asking
             // present first, so a missing adapter has to be tolerated here.
             if (m.admob_RewardedVideo) m.admob_RewardedVideo->canGiveAdmobRewad = false;
         },
     .banner = {.adapter = "Admob_Banner",
                .present = present<&M::admob_Banner>,
                .request = [](M& m) { m.admob_Banner->RequestAdmobBanner(); },
                .destroy = [](M& m) { m.admob_Banner->DestroyAdmobBanner(); }}},
    {.name = networks::FB,
     .layoutName = "FB",
     .switchedOn = &M::canUseFacebook,
     .findAdapters =
         [](M& m) {
             m.fb_Banner = m.getComponent<AdViewScene>();
             m.fb_Interstitial = m.getComponent<InterstitialAdScene>();
             m.fb_RewardedVideo = m.getComponent<RewardedVideoAdScene>();
         },
     .idsEntry = 1,
     .interstitial = {.adapter = "InterstitialAdScene",
                      .present = present<&M::fb_Interstitial>,
                      .ready = [](const M& m) { return m.fb_Interstitial->isFbInterstitialAdLoaded; },
                      .show = [](M& m) { m.fb_Interstitial->ShowInterstitial(); },
                      .load = [](M& m) { m.fb_Interstitial->LoadInterstitial(); }},
     .rewardedVideo = {.adapter = "RewardedVideoAdScene",
                       .present = present<&M::fb_RewardedVideo>,
                       .ready = [](const M& m) { return m.fb_RewardedVideo->isFbRewardedAdLoaded; },
                       .show = [](M& m) { m.fb_RewardedVideo->ShowRewardedVideo(); },
                       .load = [](M& m) { m.fb_RewardedVideo->LoadRewardedVideo(); }},
     .rewardEarned = [](const M& m) { return m.fb_RewardedVideo && m.fb_RewardedVideo->canGiveFbReward; },
     .clearReward =
         [](M& m) {
             // canGiveReward is true while even one network's flag is raised, so each entry must
             // lower its own.
             if (m.fb_RewardedVideo) m.fb_RewardedVideo->canGiveFbReward = false;
         },
     .banner = {.adapter = "AdViewScene",
                .present = present<&M::fb_Banner>,
                .request = [](M& m) { m.fb_Banner->LoadBanner(); },
                .destroy = [](M& m) { m.fb_Banner->DestoryFbBanner(); }}},
    // VideoNet loads its placements by itself and serves no banners.
    {.name = networks::VideoNet,
     .layoutName = "VideoNet",
     .switchedOn = &M::canUseVideoNetAds,
     .findAdapters = [](M& m) { m.videoNetAds = m.getComponent<videoNetAds>(); },
     .idsEntry = -1,
     .interstitial = {.adapter = "videoNetAds",
                      .present = present<&M::videoNetAds>,
                      .ready = [](const M& m) { return m.videoNetAds->isVideoNetinterstitialLoaded(); },
                      .show = [](M& m) { m.videoNetAds->ShowVideoNetInterStitial(); }},
     .rewardedVideo = {.adapter = "videoNetAds",
                       .present = present<&M::videoNetAds>,
                       .ready = [](const M& m) { return m.videoNetAds->isVideoNetRewardedVideoReady(); },
                       .show = [](M& m) { m.videoNetAds->ShowRewardedVideo(); }},
     .rewardEarned = [](const M& m) { return m.videoNetAds && m.videoNetAds->canGiveVideoNetReward; },
     .clearReward =
         [](M& m) {
             if (m.videoNetAds) m.videoNetAds->canGiveVideoNetReward = false;
         },
     .banner = {}},
};

}  // namespace

// The span views a static constant array, so it and pointers to its entries stay valid while the
// program runs.
std::span<const AdNetwork> adNetworks() { return kNetworks; }

// Matches on the number an entry carries, not on its index: 0 finds FB, the second entry. For a
// number without an entry, such as 3, the result is null, and the manager's walks then go on to
// the next position.
const AdNetwork* adNetworkNamed(AdManager::Sequence name) {
    for (const AdNetwork& network : kNetworks)
        if (network.name == name) return &network;
    return nullptr;
}
