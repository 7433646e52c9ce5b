#pragma once

#include <string>
#include <vector>

#include "ads/Singlton.h"
#include "platform/engine/FieldTraits.h"

class Admob_Banner;
class Admob_Interstitial;
class Admob_RewardedVideo;
class AdViewScene;
class InterstitialAdScene;
class RewardedVideoAdScene;
class videoNetAds;

// The one entry point through which the game shows advertising, reached through
// AdManager::Instance(engine). It sits on one screen object with the network adapters and
// asks them, never the networks: interstitials and rewarded videos come from the first network
// of `priority` that has one ready, banners from the first of `bannerPriority`, with another
// network as the alternate when a banner fails. Once a frame it asks the adapters for the ads
// that are not ready yet. Every choice (identifiers, switches, orders) is configuration set by
// the layout; what each network serves, and through which adapter, is its entry of
// ads/AdNetwork.cpp.
class AdManager : public Singlton<AdManager> {
public:
    static constexpr const char* kTypeName = "AdManager";
    static void describe(engine::TypeBuilder<AdManager>& t);

    // One network's identifiers: entry 0 of adIds is AdMob's, entry 1 the Audience Network's.
    struct Ids {
        std::string name;  // for whoever configures it; nothing reads it
        std::string appId;
        std::string bannerId;
        std::string interstitialId;
        std::string rewardedVideoId;
    };
    // A network in a priority order: the number of its entry of ads/AdNetwork.cpp, which lists
    // the networks (a layout writes the number or the entry's name, "Admob"). A number that no
    // entry has names no network.
    struct Sequence {
        int number = 0;
        friend bool operator==(Sequence, Sequence) = default;
    };
    // The positions of the orders that are read.
    static constexpr std::size_t kPriorityPositions = 3;
    static constexpr std::size_t kBannerPositions = 2;

    bool isTestMode = false;
    bool canAutoRequest = false;
    bool canUseAdmob = false;
    bool canUseFacebook = false;
    bool canUseRewardedVideo = false;
    bool canUseVideoNetAds = false;
    std::vector<Ids> adIds = std::vector<Ids>(2);
    std::string videoNetId;
    std::string videoNetRewardedPlacementName = "rewardedVideo";
    // Unset, every position names network 0 (the Audience Network).
    std::vector<Sequence> priority = std::vector<Sequence>(kPriorityPositions);
    std::vector<Sequence> bannerPriority = std::vector<Sequence>(kBannerPositions);
    // The AdMob network's published test ad units, served in test mode (appId unused).
    Ids admobTestIds;

    // The adapters on this object, found each time it is enabled.
    engine::Ref<Admob_Banner> admob_Banner;
    engine::Ref<Admob_Interstitial> admob_Interstitial;
    engine::Ref<Admob_RewardedVideo> admob_RewardedVideo;
    engine::Ref<AdViewScene> fb_Banner;
    engine::Ref<InterstitialAdScene> fb_Interstitial;
    engine::Ref<RewardedVideoAdScene> fb_RewardedVideo;
    engine::Ref<::videoNetAds> videoNetAds;

    void ShowInterstitialAd();
    void ShowRewardedVideoAd();
    bool canGiveReward() const;
    void ReportRewardIsGiven();
    bool isInterstitialReady() const;
    bool isRewardedVideoReady() const;
    void LoadInterstitialAd();
    void LoadRewardedVideoAd();
    void LoadAndShowBannerAd();
    void ShowBannerAlternate();
    void DestroyBanner();

protected:
    void onEnable() override;
    void update() override;

private:
    enum class Shown { Yes, No, Stop };
    engine::Status interstitialWalk();
    engine::Result<Shown> showInterstitialFrom(Sequence name);
    Shown showRewardedVideoFrom(Sequence name);
    template <class F>
    void guardedAs(const char* prefix, F&& operation);
};

namespace engine {

// In a layout, a network of a priority order is written by name ("FB", "Admob", "VideoNet") or
// by its number.
template <>
struct FieldTraits<AdManager::Sequence> {
    static constexpr const char* kind = "network";
    static Status fromJson(AdManager::Sequence& out, const nlohmann::json& j, LoadContext&);
    static bool fromText(AdManager::Sequence& out, std::string_view s);
    static std::string toText(const AdManager::Sequence& v);
    static bool matches(const AdManager::Sequence& v, std::string_view s) { return toText(v) == s; }
    static void copy(const AdManager::Sequence& s, AdManager::Sequence& d, const CloneMap&) { d = s; }
};

// {"name": "Admob", "appId": "...", "bannerId": "...", "interstitialId": "...", "rewardedVideoId": "..."};
// keys left out are empty.
template <>
struct FieldTraits<AdManager::Ids> {
    static constexpr const char* kind = "ad identifiers";
    static Status fromJson(AdManager::Ids& out, const nlohmann::json& j, LoadContext&);
    static bool fromText(AdManager::Ids&, std::string_view) { return false; }
    static std::string toText(const AdManager::Ids& v);
    static bool matches(const AdManager::Ids& v, std::string_view s) { return toText(v) == s; }
    static void copy(const AdManager::Ids& s, AdManager::Ids& d, const CloneMap&) { d = s; }
};

}  // namespace engine
