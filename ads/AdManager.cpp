#include "ads/AdManager.h"

#include <stdexcept>

#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"

namespace {

// The guarded operations treat a missing adapter as an error of the configuration.
template <class A>
A& required(const engine::Ref<A>& adapter, const char* name) {
    if (!adapter) throw std::runtime_error(std::string("the AdManager object has no ") + name);
    return *adapter;
}

AdManager::Sequence entryAt(const std::vector<AdManager::Sequence>& list, std::size_t position, const char* listName) {
    if (position >= list.size())
        throw std::out_of_range(std::string(listName) + " has no position " + std::to_string(position));
    return list[position];
}

}  // namespace

void AdManager::describe(engine::TypeBuilder<AdManager>& t) {
    t.field("isTestMode", &AdManager::isTestMode)
        .field("canAutoRequest", &AdManager::canAutoRequest)
        .field("canUseAdmob", &AdManager::canUseAdmob)
        .field("canUseFacebook", &AdManager::canUseFacebook)
        .field("canUseRewardedVideo", &AdManager::canUseRewardedVideo)
        .field("canUseVideoNetAds", &AdManager::canUseVideoNetAds)
        .field("adIds", &AdManager::adIds)
        .field("videoNetId", &AdManager::videoNetId)
        .field("videoNetRewardedPlacementName", &AdManager::videoNetRewardedPlacementName)
        .field("priority", &AdManager::priority)
        .field("bannerPriority", &AdManager::bannerPriority)
        .field("admobTestIds", &AdManager::admobTestIds)
        .field("admob_Banner", &AdManager::admob_Banner)
        .field("admob_Interstitial", &AdManager::admob_Interstitial)
        .field("admob_RewardedVideo", &AdManager::admob_RewardedVideo)
        .field("fb_Banner", &AdManager::fb_Banner)
        .field("fb_Interstitial", &AdManager::fb_Interstitial)
        .field("fb_RewardedVideo", &AdManager::fb_RewardedVideo)
        .field("videoNetAds", &AdManager::videoNetAds)
        .property("isInterstitialReady", &AdManager::isInterstitialReady)
        .property("isRewardedVideoReady", &AdManager::isRewardedVideoReady)
        .property("canGiveReward", &AdManager::canGiveReward)
        .method("ShowInterstitialAd", &AdManager::ShowInterstitialAd)
        .method("ShowRewardedVideoAd", &AdManager::ShowRewardedVideoAd)
        .method("ReportRewardIsGiven", &AdManager::ReportRewardIsGiven)
        .method("LoadInterstitialAd", &AdManager::LoadInterstitialAd)
        .method("LoadRewardedVideoAd", &AdManager::LoadRewardedVideoAd)
        .method("LoadAndShowBannerAd", &AdManager::LoadAndShowBannerAd)
        .method("ShowBannerAlternate", &AdManager::ShowBannerAlternate)
        .method("DestroyBanner", &AdManager::DestroyBanner);
}

void AdManager::onEnable() {
    admob_Banner = getComponent<Admob_Banner>();
    admob_Interstitial = getComponent<Admob_Interstitial>();
    admob_RewardedVideo = getComponent<Admob_RewardedVideo>();
    fb_Banner = getComponent<AdViewScene>();
    fb_Interstitial = getComponent<InterstitialAdScene>();
    fb_RewardedVideo = getComponent<RewardedVideoAdScene>();
    videoNetAds = getComponent<::videoNetAds>();
}

// The once-a-frame poll. Each adapter ignores a load while its request is out or its ad is
// loaded, so at most one request per adapter is outstanding; a failed one is asked again on the
// next frame.
void AdManager::update() {
    if (!canAutoRequest) return;
    if (canUseRewardedVideo && !isRewardedVideoReady()) LoadRewardedVideoAd();
    if (!isInterstitialReady()) LoadInterstitialAd();
}

// ---------------------------------------------------------------- readiness and loads

bool AdManager::isRewardedVideoReady() const {
    return (canUseFacebook && fb_RewardedVideo && fb_RewardedVideo->isFbRewardedAdLoaded) ||
           (canUseAdmob && admob_RewardedVideo && admob_RewardedVideo->isAdmobRewadedVideoLoaded()) ||
           (canUseVideoNetAds && videoNetAds && videoNetAds->isVideoNetRewardedVideoReady());
}

bool AdManager::isInterstitialReady() const {
    return (canUseFacebook && fb_Interstitial && fb_Interstitial->isFbInterstitialAdLoaded) ||
           (canUseAdmob && admob_Interstitial && admob_Interstitial->isAdmobInterstitialLoaded) ||
           (canUseVideoNetAds && videoNetAds && videoNetAds->isVideoNetinterstitialLoaded());
}

// VideoNet loads its placements by itself and is never asked.
void AdManager::LoadRewardedVideoAd() {
    if (!canUseRewardedVideo) return;
    if (canUseAdmob && admob_RewardedVideo) admob_RewardedVideo->RequestAdmobRewardedVideo();
    if (canUseFacebook && fb_RewardedVideo) fb_RewardedVideo->LoadRewardedVideo();
}

void AdManager::LoadInterstitialAd() {
    if (canUseAdmob && admob_Interstitial && !admob_Interstitial->isAdmobInterstitialLoaded)
        admob_Interstitial->RequestAdmobInterstital();
    if (canUseFacebook && fb_Interstitial) fb_Interstitial->LoadInterstitial();
}

// ---------------------------------------------------------------- interstitials and rewarded videos

template <class F>
void AdManager::guardedAs(const char* prefix, F&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        engine().log().write(std::string(prefix) + e.what());
    } catch (...) {
        engine().log().write(std::string(prefix) + "unknown error");
    }
}

void AdManager::ShowInterstitialAd() {
    guardedAs("ShowInterstial _", [this] { interstitialWalk(); });
}

// Positions 0, 1 and 2 of the priority order, the first whose network has an interstitial ready.
void AdManager::interstitialWalk() {
    for (std::size_t position = 0; position < 3; ++position)
        if (showInterstitialFrom(entryAt(priority, position, "priority")) == Shown::Yes) return;
}

AdManager::Shown AdManager::showInterstitialFrom(Sequence network) {
    switch (network) {
        case Sequence::FB:
            if (!canUseFacebook || !required(fb_Interstitial, "InterstitialAdScene").isFbInterstitialAdLoaded) break;
            fb_Interstitial->ShowInterstitial();
            return Shown::Yes;
        case Sequence::Admob:
            if (!canUseAdmob || !required(admob_Interstitial, "Admob_Interstitial").isAdmobInterstitialLoaded) break;
            admob_Interstitial->ShowAdmobInterstitial();
            return Shown::Yes;
        case Sequence::VideoNet:
            if (!canUseVideoNetAds || !required(videoNetAds, "videoNetAds").isVideoNetinterstitialLoaded()) break;
            videoNetAds->ShowVideoNetInterStitial();
            return Shown::Yes;
    }
    return Shown::No;
}

// Not guarded: a configuration it cannot walk (a position missing from the order, a missing
// adapter of a network that is switched on) ends it there, with nothing shown and no fallback.
void AdManager::ShowRewardedVideoAd() {
    if (!canUseRewardedVideo) return;
    for (std::size_t position = 0; position < 3; ++position) {
        if (position >= priority.size()) return;
        switch (showRewardedVideoFrom(priority[position])) {
            case Shown::Yes: return;
            case Shown::Stop: return;
            case Shown::No: break;
        }
    }
    ShowInterstitialAd();
}

AdManager::Shown AdManager::showRewardedVideoFrom(Sequence network) {
    switch (network) {
        case Sequence::FB:
            if (!canUseFacebook) break;
            if (!fb_RewardedVideo) return Shown::Stop;
            if (!fb_RewardedVideo->isFbRewardedAdLoaded) break;
            fb_RewardedVideo->ShowRewardedVideo();
            return Shown::Yes;
        case Sequence::Admob:
            if (!canUseAdmob) break;
            if (!admob_RewardedVideo) return Shown::Stop;
            if (!admob_RewardedVideo->isAdmobRewadedVideoLoaded()) break;
            admob_RewardedVideo->ShowAdmobRewardedVideo();
            return Shown::Yes;
        case Sequence::VideoNet:
            if (!canUseVideoNetAds) break;
            if (!videoNetAds) return Shown::Stop;
            if (!videoNetAds->isVideoNetRewardedVideoReady()) break;
            videoNetAds->ShowRewardedVideo();
            return Shown::Yes;
    }
    return Shown::No;
}

// ---------------------------------------------------------------- rewards

// A flag raised while its network was switched on still counts after it is switched off.
bool AdManager::canGiveReward() const {
    return (fb_RewardedVideo && fb_RewardedVideo->canGiveFbReward) ||
           (videoNetAds && videoNetAds->canGiveVideoNetReward) ||
           (admob_RewardedVideo && admob_RewardedVideo->canGiveAdmobRewad);
}

void AdManager::ReportRewardIsGiven() {
    if (fb_RewardedVideo) fb_RewardedVideo->canGiveFbReward = false;
    if (videoNetAds) videoNetAds->canGiveVideoNetReward = false;
    if (admob_RewardedVideo) admob_RewardedVideo->canGiveAdmobRewad = false;
}

// ---------------------------------------------------------------- banners

// A banner request loads and shows: each banner adapter shows its banner once it has loaded.
void AdManager::LoadAndShowBannerAd() {
    guardedAs("loadAndshowBanner_", [this] {
        const Sequence first = entryAt(bannerPriority, 0, "bannerPriority");
        if (canUseAdmob && first == Sequence::Admob) return required(admob_Banner, "Admob_Banner").RequestAdmobBanner();
        if (canUseFacebook && first == Sequence::FB) return required(fb_Banner, "AdViewScene").LoadBanner();
        const Sequence second = entryAt(bannerPriority, 1, "bannerPriority");
        if (canUseAdmob && second == Sequence::Admob) return required(admob_Banner, "Admob_Banner").RequestAdmobBanner();
        if (canUseFacebook && second == Sequence::FB) return required(fb_Banner, "AdViewScene").LoadBanner();
    });
}

// The banner of a network other than the one at each position. Not guarded: an order too short
// or a missing adapter ends it with nothing requested.
void AdManager::ShowBannerAlternate() {
    for (std::size_t position = 0; position < 2; ++position) {
        if (position >= bannerPriority.size()) return;
        const Sequence at = bannerPriority[position];
        if (canUseAdmob && at != Sequence::Admob) {
            if (admob_Banner) admob_Banner->RequestAdmobBanner();
            return;
        }
        if (canUseFacebook && at != Sequence::FB) {
            if (fb_Banner) fb_Banner->LoadBanner();
            return;
        }
    }
}

void AdManager::DestroyBanner() {
    guardedAs("DestroyBanner_", [this] {
        required(fb_Banner, "AdViewScene").DestoryFbBanner();
        required(admob_Banner, "Admob_Banner").DestroyAdmobBanner();
    });
}

// ---------------------------------------------------------------- layout values

namespace engine {

namespace {
constexpr std::pair<AdManager::Sequence, const char*> kSequenceNames[] = {
    {AdManager::Sequence::FB, "FB"}, {AdManager::Sequence::Admob, "Admob"}, {AdManager::Sequence::VideoNet, "VideoNet"}};
}

Status FieldTraits<AdManager::Sequence>::fromJson(AdManager::Sequence& out, const nlohmann::json& j, LoadContext&) {
    const bool read = (j.is_number_integer() && fromText(out, std::to_string(j.get<long long>()))) ||
                      (j.is_string() && fromText(out, j.get<std::string>()));
    if (!read) return fail("expected \"FB\", \"Admob\", \"VideoNet\" or 0 to 2");
    return {};
}

bool FieldTraits<AdManager::Sequence>::fromText(AdManager::Sequence& out, std::string_view s) {
    for (const auto& [value, name] : kSequenceNames)
        if (s == name || s == std::to_string(static_cast<int>(value))) return out = value, true;
    return false;
}

std::string FieldTraits<AdManager::Sequence>::toText(const AdManager::Sequence& v) {
    for (const auto& [value, name] : kSequenceNames)
        if (v == value) return name;
    return std::to_string(static_cast<int>(v));
}

Status FieldTraits<AdManager::Ids>::fromJson(AdManager::Ids& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_object()) return fail("expected {\"name\", \"appId\", \"bannerId\", \"interstitialId\", \"rewardedVideoId\"}");
    AdManager::Ids ids;
    const std::pair<const char*, std::string AdManager::Ids::*> keys[] = {
        {"name", &AdManager::Ids::name},
        {"appId", &AdManager::Ids::appId},
        {"bannerId", &AdManager::Ids::bannerId},
        {"interstitialId", &AdManager::Ids::interstitialId},
        {"rewardedVideoId", &AdManager::Ids::rewardedVideoId}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& [key, member] : keys)
            if (it.key() == key) {
                if (!it->is_string()) return fail(std::string(key) + " must be a string");
                ids.*member = it->get<std::string>();
                known = true;
            }
        if (!known) return fail("unknown identifier key '" + it.key() + "'");
    }
    out = std::move(ids);
    return {};
}

std::string FieldTraits<AdManager::Ids>::toText(const AdManager::Ids& v) {
    return "{" + v.name + "," + v.appId + "," + v.bannerId + "," + v.interstitialId + "," + v.rewardedVideoId + "}";
}

}  // namespace engine
