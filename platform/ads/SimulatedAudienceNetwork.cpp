/*
 * Stands in for an ad SDK: it makes banners, interstitials and rewarded videos that load through
 * the simulated network and appear on the AdDisplay. A load passes through request(), the
 * network's thread and answer(), which records the outcome before the ad fires its own load event.
 * Showing needs a filled load and a living attached object, and what the viewer does then comes
 * back as events queued by post(). The ads hold the SDK weakly, and queued callbacks hold the ads
 * weakly, so neither keeps the other alive.
 */
#include "platform/ads/SimulatedAudienceNetwork.h"


#include "platform/ads/AdDisplay.h"
#include "platform/ads/SimulatedNetworkKind.h"
#include "platform/engine/GameObject.h"

namespace ads {

namespace {

// The name its ads show.
const std::string kNetwork(simulatedNetworkKind("audienceNetwork").name);

using Sdk = std::weak_ptr<SimulatedAudienceNetwork>;

// Hands a notification through the network's thread; it fires unless its ad has gone by then.
template <class Ad, class Base>
void post(SimulatedAudienceNetwork& sdk, const std::shared_ptr<Ad>& ad, AdEvent<> Base::*event) {
    // Only a weak reference waits in the queue, so a pending notification does not prolong the
    // ad's life. The check is for existence alone: an ad that was disposed but is still held by
    // the game gets the event.
    sdk.network().notify([weak = std::weak_ptr<Base>(ad), event] {
        if (auto a = weak.lock()) ((*a).*event).fire();
    });
}

// What the three kinds share: the placement, the attachment, loading and the network's answer.
template <class Self>
class AudienceAd : public std::enable_shared_from_this<Self> {
protected:
    AudienceAd(Sdk sdk, std::string placement) : sdk_(std::move(sdk)), placement_(std::move(placement)) {}

    // `done(response)` runs when the network answers, unless the ad was disposed.
    template <class Done>
    void request(Done done) {
        // A call made while a load is running, or once an ad is loaded, is dropped without any
        // event, so each accepted request has one answer to wait for.
        auto sdk = sdk_.lock();
        if (!sdk || disposed_ || loading_ || loaded_) return;
        loading_ = true;
        if (!sdk->isInitialized()) {
            // Refused at once, as the network would: answered on its thread like any other.
            sdk->network().notify([weak = this->weak_from_this(), done] {
                // The ad is left neither loading nor loaded, so the game can call loadAd() again
                // after initialising.
                if (auto self = weak.lock()) self->answer(done, AdResponse{false, "The SDK is not initialised", true});
            });
            return;
        }
        // `done` captures the ad's bare `this`; the locked `self` is what keeps that pointer valid
        // while it runs.
        sdk->network().request(placement_, [weak = this->weak_from_this(), done](const AdResponse& r) {
            if (auto self = weak.lock()) self->answer(done, r);
        });
    }
    template <class Done>
    void answer(Done& done, const AdResponse& r) {
        // The flags are settled before `done` fires the event, so a handler can act at once: retry
        // with loadAd() after a failure, or show the ad after a fill.
        loading_ = false;
        if (disposed_) return;
        loaded_ = r.filled;
        childDirected_ = r.childDirected;
        done(r);
    }
    // True when a loaded ad may be shown now: its screen object still exists.
    bool showable() const { return !disposed_ && loaded_ && attached_ && !sdk_.expired(); }
    // "PLAYABLE#123" shown as an interstitial gives "playable interstitial"; plain "123" gives
    // "interstitial". The prefix counts only at the very start.
    std::string kindOf(const char* fallback) const {
        return placement_.rfind("PLAYABLE#", 0) == 0 ? std::string("playable ") + fallback : fallback;
    }

    Sdk sdk_;
    std::string placement_;
    engine::ObjectRef attached_;
    bool loading_ = false;
    // Set by a filled answer. A successful full-screen show clears it; a banner keeps it, so its
    // later loadAd() calls are ignored.
    bool loaded_ = false;
    bool disposed_ = false;
    bool childDirected_ = true;
};

// A banner whose strip is created on the first successful show and only moved by later ones.
class AdView final : public AudienceAdView, public AudienceAd<AdView> {
public:
    AdView(Sdk sdk, std::string placement) : AudienceAd(std::move(sdk), std::move(placement)) {}
    // Covers an owner that drops the banner without calling dispose(); after a dispose() the strip
    // is already 0 and nothing is removed twice.
    ~AdView() override { removeStrip(); }

    void attach(engine::GameObject& object) override { attached_ = object; }
    void loadAd() override {
        request([this](const AdResponse& r) {
            if (r.filled)
                adViewDidLoad.fire();
            else
                adViewDidFailWithError.fire(r.error);
        });
    }
    bool show(AdPosition position) override {
        return place({position == AdPosition::Top ? BannerPlacement::Kind::Top : BannerPlacement::Kind::Bottom});
    }
    bool show(double x, double y) override { return place({BannerPlacement::Kind::Point, x, y}); }
    void dispose() override {
        disposed_ = true;
        removeStrip();
    }

private:
    bool place(BannerPlacement where) {
        auto sdk = sdk_.lock();
        // A strip already on the display can still be moved after the attached object has gone;
        // only creating one needs showable(). After dispose() both conditions fail.
        if (!sdk || (!showable() && !strip_)) return false;
        if (!strip_) {
            strip_ = sdk->display().createBanner({kNetwork, placement_, childDirected_, 320, 50, [weak = weak_from_this()] {
                auto self = weak.lock();
                auto sdk = self ? self->sdk_.lock() : nullptr;
                if (sdk) post(*sdk, self, &AudienceAdView::adViewDidClick);
            }});
            // Queued only when the strip is created, so moving the banner logs no further
            // impression.
            post(*sdk, shared_from_this(), &AudienceAdView::adViewWillLogImpression);
        }
        sdk->display().placeBanner(strip_, where);
        return true;
    }
    void removeStrip() {
        if (auto sdk = sdk_.lock(); sdk && strip_) sdk->display().removeBanner(strip_);
        strip_ = 0;
    }
    // The display's handle for the strip; 0 means there is none.
    int strip_ = 0;
};

// The full-screen kinds: shown once, closed by the viewer, then their activity goes.
template <class Self, class Base>
class FullScreen : public Base, public AudienceAd<Self> {
protected:
    FullScreen(Sdk sdk, std::string placement) : AudienceAd<Self>(std::move(sdk), std::move(placement)) {}

    // Shows the loaded ad and wires the display's callbacks to the given events; a null event is
    // one this kind does not report.
    bool showAs(const char* kind, bool closableAtOnce, AdEvent<> Base::*click, AdEvent<> Base::*impression,
                AdEvent<> Base::*earned, AdEvent<> Base::*close, AdEvent<> Base::*destroyed) {
        auto sdk = this->sdk_.lock();
        // This also covers a failed lock above: showable() is false once the SDK has expired, so
        // `sdk` is not null from here on.
        if (!this->showable()) return false;
        std::weak_ptr<Self> weak = this->shared_from_this();
        auto send = [weak](AdEvent<> Base::*event) {
            auto self = weak.lock();
            auto sdk = self ? self->sdk_.lock() : nullptr;
            if (sdk && event) post(*sdk, self, event);
        };
        FullScreenAd ad{.network = kNetwork,
                        .kind = this->kindOf(kind),
                        .unitId = this->placement_,
                        .childDirected = this->childDirected_,
                        .seconds = sdk->network().settings().adSeconds,
                        .closableAtOnce = closableAtOnce};
        ad.onClick = [send, click] { send(click); };
        ad.onEnd = [send, earned] { send(earned); };
        // Both events are queued here, the close first, and are sent however much of the ad was
        // watched.
        ad.onClose = [send, close, destroyed](bool) {
            send(close);
            send(destroyed);
        };
        // When the display refuses, the ad stays loaded and no impression is sent, so show() can
        // be tried again.
        if (!sdk->display().showFullScreen(std::move(ad))) return false;
        // One load pays for one show: a second show() returns false until loadAd(), accepted again
        // from here, has been filled.
        this->loaded_ = false;
        send(impression);
        return true;
    }
};

class Interstitial final : public FullScreen<Interstitial, AudienceInterstitialAd> {
public:
    Interstitial(Sdk sdk, std::string placement) : FullScreen(std::move(sdk), std::move(placement)) {}
    void attach(engine::GameObject& object) override { attached_ = object; }
    void loadAd() override {
        request([this](const AdResponse& r) {
            if (r.filled)
                interstitialAdDidLoad.fire();
            else
                interstitialAdDidFailWithError.fire(r.error);
        });
    }
    bool show() override {
        using I = AudienceInterstitialAd;
        // Closable at once, and null for the earned event because an interstitial gives no reward.
        return showAs("interstitial", true, &I::interstitialAdDidClick, &I::interstitialAdWillLogImpression, nullptr,
                      &I::interstitialAdDidClose, &I::interstitialAdActivityDestroyed);
    }
    // Blocks further loads and shows but leaves an ad already on the display alone; its close
    // events still arrive while the object lives.
    void dispose() override { disposed_ = true; }
};

class RewardedVideo final : public FullScreen<RewardedVideo, AudienceRewardedVideoAd> {
public:
    RewardedVideo(Sdk sdk, std::string placement) : FullScreen(std::move(sdk), std::move(placement)) {}
    void attach(engine::GameObject& object) override { attached_ = object; }
    void loadAd() override {
        request([this](const AdResponse& r) {
            if (r.filled)
                rewardedVideoAdDidLoad.fire();
            else
                rewardedVideoAdDidFailWithError.fire(r.error);
        });
    }
    bool show() override {
        using R = AudienceRewardedVideoAd;
        // Not closable at once; the success event is sent from the display's onEnd, separately
        // from the close.
        return showAs("rewarded video", false, &R::rewardedVideoAdDidClick, &R::rewardedVideoAdWillLogImpression,
                      &R::rewardedVideoAdDidSucceed, &R::rewardedVideoAdDidClose, &R::rewardedVideoAdActivityDestroyed);
    }
    void dispose() override { disposed_ = true; }
};

}  // namespace

SimulatedAudienceNetwork::SimulatedAudienceNetwork(engine::Engine& engine, AdDisplay& display, NetworkSettings settings,
                                                   bool waitEachFrame)
    : display_(display), network_(engine, "ads-audience", std::move(settings), waitEachFrame) {
    // Runs on the network's thread, so it captures nothing. What follows the first '#' is the
    // identifier: "PLAYABLE#123" passes as "123", while "PLAYABLE#" and "" are refused.
    network_.setValidation([](const std::string& placement) -> engine::Status {
        const auto hash = placement.find('#');
        const std::string id = hash == std::string::npos ? placement : placement.substr(hash + 1);
        if (!id.empty()) return {};
        return engine::fail("Invalid placement id: '" + placement + "'");
    });
}

void SimulatedAudienceNetwork::initializeIfNeeded() {
    // Repeated calls change nothing, so the count never goes above 1.
    if (initialized_) return;
    initialized_ = true;
    ++initializations_;
}

std::shared_ptr<AudienceAdView> SimulatedAudienceNetwork::createAdView(const std::string& placementId, AudienceAdSize) {
    // The requested size is not used. weak_from_this() needs the SDK to be owned by a shared_ptr;
    // otherwise the ad would get an empty reference and do nothing.
    return std::make_shared<AdView>(weak_from_this(), placementId);
}

std::shared_ptr<AudienceInterstitialAd> SimulatedAudienceNetwork::createInterstitialAd(const std::string& placementId) {
    return std::make_shared<Interstitial>(weak_from_this(), placementId);
}

std::shared_ptr<AudienceRewardedVideoAd> SimulatedAudienceNetwork::createRewardedVideoAd(const std::string& placementId) {
    return std::make_shared<RewardedVideo>(weak_from_this(), placementId);
}

}  // namespace ads
