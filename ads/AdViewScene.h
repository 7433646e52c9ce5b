#pragma once

#include <memory>
#include <string>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class Text;
}

// The Audience Network banner: loaded when the manager asks, shown at the top as soon as it has
// loaded; a failed load hands over to the manager's alternate banner. It can be moved through
// its three positions, and keeps its position kind when the screen turns.
class AdViewScene : public engine::ComponentOf<AdViewScene> {
public:
    static constexpr const char* kTypeName = "AdViewScene";
    static void describe(engine::TypeBuilder<AdViewScene>& t);

    static constexpr int kCustom = 0;  // at x 0, y 100 (points)
    static constexpr int kTop = 1;
    static constexpr int kBottom = 2;
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    std::shared_ptr<ads::AudienceAdView> adView;
    int currentAdViewPosition = kCustom;
    int currentScreenOrientation = 0;  // none recorded yet
    engine::Ref<render::Text> statusLabel;
    bool isFbBannerAdLoaded = false;
    bool isAdRequested = false;

    void LoadBanner();
    void ShowFbBannerAd();
    void ChangePosition();
    void SetAdViewPosition(int position);
    void DestoryFbBanner();
    // The engine's report that the adapter's screen rectangle changed size.
    void OnRectTransformDimensionsChange();

    void HandleAdViewDidLoad();
    void HandleAdViewDidFailWithError(const std::string& error);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    int screenOrientation() const;
    int seenWidth_ = 0;
    int seenHeight_ = 0;
};
