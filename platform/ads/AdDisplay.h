#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class FrameHooks;
class GameObject;
}  // namespace engine
namespace render {
class Text;
}

namespace ads {

// A full-screen ad as the viewer sees it: who serves it and for what, and how it plays.
struct FullScreenAd {
    std::string network;  // "AdMob"
    std::string kind;     // "interstitial", "rewarded video"
    std::string unitId;
    bool childDirected = true;
    double seconds = 5;
    // An interstitial can be closed at once; a rewarded video only once it has played to its end.
    bool closableAtOnce = true;
    std::function<void()> onClick{};                   // the ad itself was tapped
    std::function<void()> onEnd{};                     // it played to its end
    std::function<void(bool watchedToEnd)> onClose{};  // the viewer closed it
};

struct BannerAd {
    std::string network;
    std::string unitId;
    bool childDirected = true;
    int width = 320;  // points
    int height = 50;
    std::function<void()> onClick{};
};

// Where a banner sits: at the top or the bottom of the screen, centred, or with its top-left
// corner at a point given in points.
struct BannerPlacement {
    enum class Kind { Top, Bottom, Point };
    Kind kind = Kind::Top;
    double x = 0;
    double y = 0;
};

// Draws the simulated networks' ads in the game's own window, as views over the game (canvases
// marked overGame: drawn after the game's frame, never in a capture or a share):
// a full-screen overlay ("AdOverlay") with a countdown and a close control, and banner strips
// ("AdBanner") of the banner's size in points (320x50; a point is pixelsPerPoint design pixels,
// scaled to the screen as the game's canvases are). Both are screen objects of their own
// that survive scene loads, as an SDK's views outlive the screens of the game; the overlay takes
// every tap while it is up. Main thread only. Destroy it before the engine: it removes them.
class AdDisplay {
public:
    static constexpr int kSortingOrder = 30000;  // above every canvas of the game
    static constexpr float kCloseSize = 140;     // design pixels: a comfortable target for a child's finger
    // The game's design frame: the overlay's text and close control scale with it as its
    // canvases do.
    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;

    AdDisplay(engine::Engine& engine, double pixelsPerPoint);
    ~AdDisplay();
    AdDisplay(const AdDisplay&) = delete;
    AdDisplay& operator=(const AdDisplay&) = delete;

    // Shows the ad at once; false, and nothing shown, while another full-screen ad is up.
    bool showFullScreen(FullScreenAd ad);
    bool fullScreenShowing() const { return showing_; }
    // What the close control does; nothing when it is not offered yet.
    void closeFullScreen();

    // A banner is made hidden and shows once placed; ids stay unique for the display's life.
    int createBanner(BannerAd ad);
    void placeBanner(int id, BannerPlacement placement);
    void removeBanner(int id);
    engine::GameObject* bannerObject(int id) const;
    double pixelsPerPoint() const { return pixelsPerPoint_; }

private:
    struct Banner {
        BannerAd ad;
        engine::ObjectRef object;
    };
    float canvasScale() const;
    float screenPixelsPerPoint() const;
    void buildOverlay();
    void tick();
    void refresh();
    void showClose();
    void setText(const engine::Ref<render::Text>& text, const std::string& value);
    engine::GameObject& buildBanner(const Banner& banner);

    engine::Engine& engine_;
    double pixelsPerPoint_;
    FullScreenAd ad_;
    bool showing_ = false;
    bool ended_ = false;
    double remaining_ = 0;
    engine::ObjectRef overlay_;
    engine::ObjectRef close_;
    engine::Ref<render::Text> countdown_;
    engine::Ref<render::Text> network_;
    engine::Ref<render::Text> unit_;
    engine::Ref<render::Text> audience_;
    engine::Ref<render::Text> caption_;
    engine::Ref<render::Text> rewardEarned_;  // a rewarded video at its end: a star, an arrow to the close
    std::map<int, Banner> banners_;
    int nextBanner_ = 1;
    std::unique_ptr<engine::FrameHooks> hooks_;
};

}  // namespace ads
