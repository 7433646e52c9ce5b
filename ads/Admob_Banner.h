#pragma once

#include <memory>

#include "platform/ads/AdMobSdk.h"
#include "platform/engine/TypeBuilder.h"

// The AdMob banner: every request creates a new 320x50 banner at the top of the screen, which
// shows itself once it has loaded.
class Admob_Banner : public engine::ComponentOf<Admob_Banner> {
public:
    static constexpr const char* kTypeName = "Admob_Banner";
    static void describe(engine::TypeBuilder<Admob_Banner>& t);

    // The latest banner; an earlier one is no longer held (nor destroyed).
    std::shared_ptr<ads::AdMobBannerView> bannerView;

    void RequestAdmobBanner();
    void RequestBanner();
    void ShowAdmobBanner();
    // Throws when no banner was ever created; AdManager.DestroyBanner reports it.
    void DestroyAdmobBanner();

    void HandleOnAdLoaded(ads::AdMobBannerView& sender, const ads::AdEventArgs& args);
    void HandleOnAdFailedToLoad(ads::AdMobBannerView& sender, const ads::AdEventArgs& args);
    void HandleOnAdOpened(ads::AdMobBannerView& sender, const ads::AdEventArgs& args);
    void HandleOnAdClosed(ads::AdMobBannerView& sender, const ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(ads::AdMobBannerView& sender, const ads::AdEventArgs& args);

protected:
    void start() override;

private:
    bool hasBannerView() const { return bannerView != nullptr; }
};
