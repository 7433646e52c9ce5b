/*
 * Plays the part of the AdMob SDK: each ad object asks the simulated network for an ad, keeps the
 * answer, and hands the ad to the shared display when the game shows it. An answer fires the
 * loaded or failed event directly, while taps, closing and rewards start in the display's
 * callbacks and are queued through the network before they fire. Ads point to the SDK, and
 * callbacks to the ads, weakly, so either side can go first and the calls left over do nothing. A
 * load must have been filled before show() has any effect.
 */
#include "platform/ads/SimulatedAdMob.h"

#include <cctype>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/SimulatedNetworkKind.h"

namespace ads {

namespace {

// The name its ads show.
const std::string kNetwork(simulatedNetworkKind("admob").name);

using Sdk = std::weak_ptr<SimulatedAdMob>;

// Each notification is handed through the network's thread and fired on the main thread, unless
// its ad has gone by then.
template <class Ad, class Base, class Event, class Data>
void post(SimulatedAdMob& sdk, const std::shared_ptr<Ad>& ad, Event Base::*event, Data data) {
    // The captured pointer is weak so that a queued event does not keep a dropped ad alive;
    // locking it holds the ad for the whole firing, even if a handler releases the last other
    // handle.
    sdk.network().notify([weak = std::weak_ptr<Base>(ad), event, data = std::move(data)] {
        if (auto a = weak.lock()) ((*a).*event).fire(*a, data);
    });
}

// What an ad keeps of its network's answer, the same for every kind of ad.
struct LoadState {
    // Set only by the full-screen ads, which ignore a second load while one is unanswered.
    bool loading = false;
    // A full-screen ad clears this once shown and then needs a new load; a banner keeps it and can
    // be shown again. A failed answer leaves it as it was.
    bool loaded = false;
    bool childDirected = true;
};

// Asks the network for an ad of `unitId`; the answer reaches `ad` unless it has gone by then.
template <class Ad>
void requestAd(SimulatedAdMob& sdk, Ad& ad, const std::string& unitId) {
    sdk.network().request(unitId, [weak = ad.weak_from_this()](const AdResponse& r) {
        if (auto self = weak.lock()) self->answered(r);
    });
}

// Takes the network's answer and tells the adapter whether the ad loaded.
template <class Ad>
void takeAnswer(Ad& ad, LoadState& state, const AdResponse& r) {
    // The state is settled before a handler runs, so a handler may call loadAd() again after a
    // failure, or show() straight after a load.
    state.loading = false;
    if (!r.filled) return ad.onAdFailedToLoad.fire(ad, {r.error});
    state.loaded = true;
    state.childDirected = r.childDirected;
    ad.onAdLoaded.fire(ad, {});
}

class Banner final : public AdMobBannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(Sdk sdk, std::string unitId, AdSize size, AdPosition position)
        : sdk_(std::move(sdk)), unitId_(std::move(unitId)), size_(size), position_(position) {}
    ~Banner() override { removeStrip(); }

    void loadAd(const AdRequest&) override {
        auto sdk = sdk_.lock();
        if (!sdk || destroyed_) return;
        requestAd(*sdk, *this, unitId_);
    }
    void show() override {
        auto sdk = sdk_.lock();
        if (!sdk || destroyed_ || !state_.loaded) return;
        // Zero means no strip yet, as the display numbers its banners from 1. Later calls only
        // place the existing strip again.
        if (strip_ == 0) {
            // The tap callback holds the banner weakly: a strong pointer kept by the display would
            // hold the banner alive after the game let go of it, and its destructor could not
            // remove the strip.
            strip_ = sdk->display().createBanner({kNetwork, unitId_, state_.childDirected, size_.width, size_.height,
                                                  [weak = weak_from_this()] {
                                                      if (auto self = weak.lock()) self->clicked();
                                                  }});
        }
        sdk->display().placeBanner(strip_, {position_ == AdPosition::Top ? BannerPlacement::Kind::Top
                                                                         : BannerPlacement::Kind::Bottom});
    }
    void destroy() override {
        // This is final: later loads, shows and answers are ignored, though the game may still
        // hold the object.
        destroyed_ = true;
        removeStrip();
    }

    void answered(const AdResponse& r) {
        if (!destroyed_) takeAnswer(*this, state_, r);
    }

private:
    // A tap leaves the game for the advertiser and comes back.
    void clicked() {
        auto sdk = sdk_.lock();
        if (!sdk) return;
        auto self = shared_from_this();
        post(*sdk, self, &AdMobBannerView::onAdOpening, AdEventArgs{});
        post(*sdk, self, &AdMobBannerView::onAdLeavingApplication, AdEventArgs{});
        post(*sdk, self, &AdMobBannerView::onAdClosed, AdEventArgs{});
    }
    // Called by both destroy() and the destructor; resetting the id makes the second call do
    // nothing.
    void removeStrip() {
        if (auto sdk = sdk_.lock(); sdk && strip_) sdk->display().removeBanner(strip_);
        strip_ = 0;
    }

    Sdk sdk_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    LoadState state_;
    bool destroyed_ = false;
    int strip_ = 0;
};

class Interstitial final : public AdMobInterstitial, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(Sdk sdk, std::string unitId) : sdk_(std::move(sdk)), unitId_(std::move(unitId)) {}

    void loadAd(const AdRequest&) override {
        auto sdk = sdk_.lock();
        if (!sdk || state_.loading || state_.loaded) return;
        state_.loading = true;
        requestAd(*sdk, *this, unitId_);
    }
    void show() override {
        auto sdk = sdk_.lock();
        if (!sdk || !state_.loaded) return;
        std::weak_ptr<Interstitial> weak = shared_from_this();
        FullScreenAd ad{.network = kNetwork,
                        .kind = "interstitial",
                        .unitId = unitId_,
                        .childDirected = state_.childDirected,
                        .seconds = sdk->network().settings().adSeconds,
                        .closableAtOnce = true};
        ad.onClick = [weak] {
            if (auto self = weak.lock()) self->notify(&AdMobInterstitial::onAdLeavingApplication);
        };
        ad.onClose = [weak](bool) {
            if (auto self = weak.lock()) self->notify(&AdMobInterstitial::onAdClosed);
        };
        // The display refuses while another full-screen ad is up. Returning before the flag is
        // cleared keeps this ad loaded for a later try, and no opening event is sent.
        if (!sdk->display().showFullScreen(std::move(ad))) return;
        state_.loaded = false;  // an interstitial shows once
        notify(&AdMobInterstitial::onAdOpening);
    }

    void answered(const AdResponse& r) { takeAnswer(*this, state_, r); }

private:
    void notify(AdEvent<AdMobInterstitial&, const AdEventArgs&> AdMobInterstitial::*event) {
        if (auto sdk = sdk_.lock()) post(*sdk, shared_from_this(), event, AdEventArgs{});
    }

    Sdk sdk_;
    std::string unitId_;
    LoadState state_;
};

class RewardBasedVideo final : public AdMobRewardBasedVideo, public std::enable_shared_from_this<RewardBasedVideo> {
public:
    explicit RewardBasedVideo(Sdk sdk) : sdk_(std::move(sdk)) {}

    void loadAd(const AdRequest&, const std::string& adUnitId) override {
        auto sdk = sdk_.lock();
        if (!sdk || state_.loading || state_.loaded) return;
        state_.loading = true;
        // Stored only once the load is accepted, so an ignored call cannot relabel an ad that is
        // loaded or on its way.
        unitId_ = adUnitId;
        requestAd(*sdk, *this, unitId_);
    }
    bool isLoaded() const override { return state_.loaded; }
    void show() override {
        auto sdk = sdk_.lock();
        if (!sdk || !state_.loaded) return;
        std::weak_ptr<RewardBasedVideo> weak = shared_from_this();
        FullScreenAd ad{.network = kNetwork,
                        .kind = "rewarded video",
                        .unitId = unitId_,
                        .childDirected = state_.childDirected,
                        .seconds = sdk->network().settings().adSeconds,
                        .closableAtOnce = false};
        ad.onClick = [weak] {
            if (auto self = weak.lock()) self->notify(&AdMobRewardBasedVideo::onAdLeavingApplication);
        };
        ad.onEnd = [weak] {
            auto self = weak.lock();
            auto sdk = self ? self->sdk_.lock() : nullptr;
            // Posted directly because notify() only takes events that carry AdEventArgs, and this
            // one carries a Reward.
            if (sdk) post(*sdk, self, &AdMobRewardBasedVideo::onAdRewarded, Reward{"coins", 10});
        };
        // The argument is not needed: the reward was queued when the video ended, and closing is
        // offered only from then on.
        ad.onClose = [weak](bool) {
            if (auto self = weak.lock()) self->notify(&AdMobRewardBasedVideo::onAdClosed);
        };
        if (!sdk->display().showFullScreen(std::move(ad))) return;
        state_.loaded = false;
        notify(&AdMobRewardBasedVideo::onAdOpening);
        notify(&AdMobRewardBasedVideo::onAdStarted);
    }

    void answered(const AdResponse& r) { takeAnswer(*this, state_, r); }

private:
    void notify(AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> AdMobRewardBasedVideo::*event) {
        if (auto sdk = sdk_.lock()) post(*sdk, shared_from_this(), event, AdEventArgs{});
    }

    Sdk sdk_;
    std::string unitId_;
    LoadState state_;
};

}  // namespace

SimulatedAdMob::SimulatedAdMob(engine::Engine& engine, AdDisplay& display, NetworkSettings settings, bool waitEachFrame)
    : display_(display), network_(engine, "ads-admob", std::move(settings), waitEachFrame) {
    // The check refuses a malformed id with a message that quotes it, such as "Invalid ad unit id:
    // 'abc'".
    network_.setValidation([](const std::string& unitId) -> engine::Status {
        if (isUnitId(unitId)) return {};
        return engine::fail("Invalid ad unit id: '" + unitId + "'");
    });
}

bool SimulatedAdMob::isUnitId(const std::string& id) {
    const std::string prefix = "ca-app-pub-";
    // The prefix has 11 characters, so a valid id has 11 + 16 + 1 + 10 = 38. Checking the length
    // first fixes where the slash must be: index 27, with digits at 11 to 26 and 28 to 37.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < id.size(); ++i) {
        const bool slot = i == prefix.size() + 16;
        // The cast matters because std::isdigit is undefined for negative values, which a plain
        // char outside ASCII can have.
        if (slot ? id[i] != '/' : !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// Only records the id; the ads here load and show without checking it.
void SimulatedAdMob::initialize(const std::string& appId) { appId_ = appId; }

std::shared_ptr<AdMobBannerView> SimulatedAdMob::createBanner(const std::string& adUnitId, AdSize size,
                                                              AdPosition position) {
    // The SDK must itself be owned by a shared_ptr: otherwise weak_from_this() is empty and the
    // ads created do nothing.
    return std::make_shared<Banner>(weak_from_this(), adUnitId, size, position);
}

std::shared_ptr<AdMobInterstitial> SimulatedAdMob::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<Interstitial>(weak_from_this(), adUnitId);
}

std::shared_ptr<AdMobRewardBasedVideo> SimulatedAdMob::rewardBasedVideo() {
    // Made on first request and then kept, so its load state and subscribed handlers are common to
    // all callers. Its pointer back to the SDK is weak, which avoids an ownership cycle.
    if (!rewarded_) rewarded_ = std::make_shared<RewardBasedVideo>(weak_from_this());
    return rewarded_;
}

}  // namespace ads
