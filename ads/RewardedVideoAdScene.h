#pragma once

#include <memory>
#include <string>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/engine/TypeBuilder.h"

// The Audience Network rewarded video. On this network the reward is earned when the video
// starts to show (its impression), whether or not it is watched to the end; only the manager's
// ReportRewardIsGiven lowers the flag. A close disposes of the video that closed, not of the next
// one the manager's poll may already be loading.
class RewardedVideoAdScene : public engine::ComponentOf<RewardedVideoAdScene> {
public:
    static constexpr const char* kTypeName = "RewardedVideoAdScene";
    static void describe(engine::TypeBuilder<RewardedVideoAdScene>& t);

    std::shared_ptr<ads::AudienceRewardedVideoAd> rewardedVideoAd;
    bool didClose = false;
    bool isAdRequested = false;
    bool isFbRewardedAdLoaded = false;
    bool canGiveFbReward = false;
    bool isFbRewardAdColose = true;  // false while a video is showing

    void LoadRewardedVideo();
    void ShowRewardedVideo();

    void HandleRewardedVideoAdDidLoad();
    void HandleRewardedVideoAdDidFailWithError(const std::string& error);
    void HandleRewardedVideoAdWillLogImpression();
    void HandleRewardedVideoAdDidClick();
    void HandleRewardedVideoAdDidClose(const std::weak_ptr<ads::AudienceRewardedVideoAd>& closed);
    void HandleRewardedVideoAdActivityDestroyed();

protected:
    void awake() override;
    void onDestroy() override;
};
