#pragma once

#include <memory>

#include "platform/ads/AdMobSdk.h"
#include "platform/engine/TypeBuilder.h"

// The AdMob rewarded video, over the SDK's one shared rewarded-video object. Its reward flag is
// raised when the network reports that the viewer earned the reward, and only the manager's
// ReportRewardIsGiven lowers it.
class Admob_RewardedVideo : public engine::ComponentOf<Admob_RewardedVideo> {
public:
    static constexpr const char* kTypeName = "Admob_RewardedVideo";
    static void describe(engine::TypeBuilder<Admob_RewardedVideo>& t);

    std::shared_ptr<ads::AdMobRewardBasedVideo> rewardBasedVideo;
    bool canGiveAdmobRewad = false;
    bool isAdmonAdClose = false;  // the viewer left the game from the ad
    bool isAdRequested = false;

    void RequestAdmobRewardedVideo();
    void RequestRewardBasedVideo();
    void ShowAdmobRewardedVideo();
    bool isAdmobRewadedVideoLoaded() const;

    void HandleRewardBasedVideoLoaded(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);
    void HandleRewardBasedVideoOpened(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);
    void HandleRewardBasedVideoClosed(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(ads::AdMobRewardBasedVideo& sender, const ads::Reward& reward);
    void HandleRewardBasedVideoLeftApplication(ads::AdMobRewardBasedVideo& sender, const ads::AdEventArgs& args);

protected:
    void start() override;
};
