#pragma once

#include "platform/ads/VideoNetService.h"
#include "platform/engine/TypeBuilder.h"

// The VideoNet adapter: the service loads its placements by itself; this only shows them and
// watches for finished ads. Any VideoNet ad watched to its end, the default placement's
// interstitial included, raises the reward flag; only the manager's ReportRewardIsGiven lowers it.
class videoNetAds : public engine::ComponentOf<videoNetAds> {
public:
    static constexpr const char* kTypeName = "videoNetAds";
    static void describe(engine::TypeBuilder<videoNetAds>& t);

    bool canGiveVideoNetReward = false;

    bool isVideoNetRewardedVideoReady() const;
    bool isVideoNetinterstitialLoaded() const;
    void ShowRewardedVideo();
    void ShowVideoNetInterStitial();

    void OnVideoNetReady(const std::string& placementId);
    void OnVideoNetError(const std::string& message);
    void OnVideoNetStart(const std::string& placementId);
    void OnVideoNetFinish(const std::string& placementId, ads::ShowResult result);

protected:
    void start() override;
};
