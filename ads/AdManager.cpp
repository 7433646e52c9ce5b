#include "ads/AdManager.h"

#include <exception>

#include "ads/AdNetwork.h"
#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"

namespace {

using engine::Result;
using engine::Status;

// The guarded operations treat a missing adapter as an error of the configuration.
Status require(const AdManager& manager, bool (*present)(const AdManager&), const char* adapter) {
    if (!present(manager)) return engine::fail(std::string("the AdManager object has no ") + adapter);
    return {};
}

Result<AdManager::Sequence> entryAt(const std::vector<AdManager::Sequence>& list, std::size_t position,
                                    const char* listName) {
    if (position >= list.size())
        return engine::fail(std::string(listName) + " has no position " + std::to_string(position));
    return list[position];
}

bool takesPart(const AdManager& manager, const AdNetwork& network) { return manager.*network.switchedOn; }

bool servesBanners(const AdNetwork& network) { return network.banner.adapter != nullptr; }

bool anyReady(const AdManager& manager, AdNetwork::FullScreen AdNetwork::*kind) {
    for (const AdNetwork& network : adNetworks()) {
        const AdNetwork::FullScreen& ads = network.*kind;
        if (takesPart(manager, network) && ads.present(manager) && ads.ready(manager)) return true;
    }
    return false;
}

// A network that loads its ads by itself is never asked.
void loadFromEach(AdManager& manager, AdNetwork::FullScreen AdNetwork::*kind) {
    for (const AdNetwork& network : adNetworks()) {
        const AdNetwork::FullScreen& ads = network.*kind;
        if (ads.load && takesPart(manager, network) && ads.present(manager)) ads.load(manager);
    }
}

// The first network that takes part and whose banner is at the position.
const AdNetwork* bannerNetworkAt(const AdManager& manager, AdManager::Sequence at) {
    for (const AdNetwork& network : adNetworks())
        if (servesBanners(network) && takesPart(manager, network) && network.name == at) return &network;
    return nullptr;
}

// The first network that takes part and is not the one at the position.
const AdNetwork* bannerNetworkOtherThan(const AdManager& manager, AdManager::Sequence at) {
    for (const AdNetwork& network : adNetworks())
        if (servesBanners(network) && takesPart(manager, network) && network.name != at) return &network;
    return nullptr;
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
    for (const AdNetwork& network : adNetworks()) network.findAdapters(*this);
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

bool AdManager::isRewardedVideoReady() const { return anyReady(*this, &AdNetwork::rewardedVideo); }

bool AdManager::isInterstitialReady() const { return anyReady(*this, &AdNetwork::interstitial); }

void AdManager::LoadRewardedVideoAd() {
    if (!canUseRewardedVideo) return;
    loadFromEach(*this, &AdNetwork::rewardedVideo);
}

// Interstitials have no switch of their own.
void AdManager::LoadInterstitialAd() { loadFromEach(*this, &AdNetwork::interstitial); }

// ---------------------------------------------------------------- interstitials and rewarded videos

// A guarded operation ends at its first failure with one log line, the prefix and why. What the
// manager itself finds wrong (a missing adapter, an order too short) comes back as a Status;
// the exceptions caught here are those a network's SDK or an adapter raises (an AdMob banner
// destroyed before it exists), which the operations must catch too. This is the one place the
// game's code catches exceptions.
template <class F>
void AdManager::guardedAs(const char* prefix, F&& operation) {
    try {
        if (const Status done = operation(); !done) engine().log().write(std::string(prefix) + done.error());
    } catch (const std::exception& e) {
        engine().log().write(std::string(prefix) + e.what());
    } catch (...) {
        engine().log().write(std::string(prefix) + "unknown error");
    }
}

void AdManager::ShowInterstitialAd() {
    guardedAs("ShowInterstial _", [this] { return interstitialWalk(); });
}

// The first kPriorityPositions positions of the priority order, the first whose network has an
// interstitial ready.
engine::Status AdManager::interstitialWalk() {
    for (std::size_t position = 0; position < kPriorityPositions; ++position) {
        const Result<Sequence> name = entryAt(priority, position, "priority");
        if (!name) return engine::fail(name.error());
        const Result<Shown> shown = showInterstitialFrom(*name);
        if (!shown) return engine::fail(shown.error());
        if (*shown == Shown::Yes) break;
    }
    return {};
}

engine::Result<AdManager::Shown> AdManager::showInterstitialFrom(Sequence name) {
    const AdNetwork* network = adNetworkNamed(name);
    if (!network || !takesPart(*this, *network)) return Shown::No;
    const AdNetwork::FullScreen& ads = network->interstitial;
    if (const Status present = require(*this, ads.present, ads.adapter); !present) return engine::fail(present.error());
    if (!ads.ready(*this)) return Shown::No;
    ads.show(*this);
    return Shown::Yes;
}

// Not guarded: a configuration it cannot walk (a position missing from the order, a missing
// adapter of a network that is switched on) ends it there, with nothing shown and no fallback.
void AdManager::ShowRewardedVideoAd() {
    if (!canUseRewardedVideo) return;
    for (std::size_t position = 0; position < kPriorityPositions; ++position) {
        if (position >= priority.size()) return;
        switch (showRewardedVideoFrom(priority[position])) {
            case Shown::Yes: return;
            case Shown::Stop: return;
            case Shown::No: break;
        }
    }
    ShowInterstitialAd();
}

AdManager::Shown AdManager::showRewardedVideoFrom(Sequence name) {
    const AdNetwork* network = adNetworkNamed(name);
    if (!network || !takesPart(*this, *network)) return Shown::No;
    const AdNetwork::FullScreen& ads = network->rewardedVideo;
    if (!ads.present(*this)) return Shown::Stop;
    if (!ads.ready(*this)) return Shown::No;
    ads.show(*this);
    return Shown::Yes;
}

// ---------------------------------------------------------------- rewards

// A flag raised while its network was switched on still counts after it is switched off.
bool AdManager::canGiveReward() const {
    for (const AdNetwork& network : adNetworks())
        if (network.rewardEarned(*this)) return true;
    return false;
}

void AdManager::ReportRewardIsGiven() {
    for (const AdNetwork& network : adNetworks()) network.clearReward(*this);
}

// ---------------------------------------------------------------- banners

// A banner request loads and shows: each banner adapter shows its banner once it has loaded.
void AdManager::LoadAndShowBannerAd() {
    guardedAs("loadAndshowBanner_", [this]() -> Status {
        for (std::size_t position = 0; position < kBannerPositions; ++position) {
            const Result<Sequence> name = entryAt(bannerPriority, position, "bannerPriority");
            if (!name) return engine::fail(name.error());
            const AdNetwork* network = bannerNetworkAt(*this, *name);
            if (!network) continue;
            if (Status present = require(*this, network->banner.present, network->banner.adapter); !present)
                return present;
            network->banner.request(*this);
            break;
        }
        return {};
    });
}

// The banner of a network other than the one at each position. Not guarded: an order too short
// or a missing adapter ends it with nothing requested.
void AdManager::ShowBannerAlternate() {
    for (std::size_t position = 0; position < kBannerPositions; ++position) {
        if (position >= bannerPriority.size()) return;
        const AdNetwork* network = bannerNetworkOtherThan(*this, bannerPriority[position]);
        if (!network) continue;
        if (network->banner.present(*this)) network->banner.request(*this);
        return;
    }
}

// In the reverse of the order banners are asked for.
void AdManager::DestroyBanner() {
    guardedAs("DestroyBanner_", [this]() -> Status {
        const std::span<const AdNetwork> networks = adNetworks();
        for (auto network = networks.rbegin(); network != networks.rend(); ++network) {
            if (!servesBanners(*network)) continue;
            if (Status present = require(*this, network->banner.present, network->banner.adapter); !present)
                return present;
            network->banner.destroy(*this);
        }
        return {};
    });
}

// ---------------------------------------------------------------- layout values

namespace engine {

Status FieldTraits<AdManager::Sequence>::fromJson(AdManager::Sequence& out, const nlohmann::json& j, LoadContext&) {
    const bool read = (j.is_number_integer() && fromText(out, std::to_string(j.get<long long>()))) ||
                      (j.is_string() && fromText(out, j.get<std::string>()));
    if (read) return {};
    std::string names;
    for (const AdNetwork& network : adNetworks())
        names += (names.empty() ? "expected " : ", ") + ("\"" + std::string(network.layoutName) + "\"");
    return fail(names + " or its number");
}

bool FieldTraits<AdManager::Sequence>::fromText(AdManager::Sequence& out, std::string_view s) {
    for (const AdNetwork& network : adNetworks())
        if (s == network.layoutName || s == std::to_string(network.name.number)) return out = network.name, true;
    return false;
}

std::string FieldTraits<AdManager::Sequence>::toText(const AdManager::Sequence& v) {
    if (const AdNetwork* network = adNetworkNamed(v)) return network->layoutName;
    return std::to_string(v.number);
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
