/*
 * Shows test ads over the game: one full-screen ad at a time with a countdown and a close control,
 * and any number of banners known by id. showFullScreen fills a single overlay, built on first use
 * and then kept; tick counts down each frame and marks the end; closeFullScreen hides the overlay
 * and reports whether the end was reached. A banner is first only registered by createBanner and
 * gets its object when placeBanner is first called for it. Both kinds of ad report taps and their
 * outcome through the callbacks they were handed in with.
 */
#include "platform/ads/AdDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdTapTarget.h"
#include "platform/ads/SimulatedNetworkKind.h"
#include "platform/engine/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace ads {

namespace {

constexpr engine::Color kBackdrop{18, 20, 38, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kCloseInk{30, 30, 30, 255};
// A star and a heavy north-east arrow (DejaVu Sans draws both).
constexpr const char* kRewardEarned = "\xE2\x98\x85  \xE2\x9E\x9A";

constexpr engine::Color kOtherNetwork{150, 70, 200, 255};

// Each network's ads wear their network's colour (SimulatedNetworkKind).
engine::Color networkColour(const std::string& network) {
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds())
        if (kind.name == network) return kind.colour;
    // A network that is not in the list still gets a colour, so its ad can be drawn.
    return kOtherNetwork;
}

// Creates an object under parent. The position is relative to the parent, whose own position is
// its centre, and y grows downwards.
engine::GameObject& child(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 at,
                          engine::Vec2 size) {
    engine::GameObject& o = e.createObject(name, &parent);
    o.localPosition = {at.x, at.y, 0};
    o.size = size;
    return o;
}

engine::Ref<render::Text> text(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 at,
                               engine::Vec2 size, int fontSize, engine::Color colour) {
    auto& t = child(e, parent, name, at, size).addComponent<render::Text>();
    t.fontSize = fontSize;
    t.color = colour;
    return t;
}

// Gives the object a plain coloured image. takesTaps decides whether the image is a target for
// taps or only decoration.
render::Image& fill(engine::GameObject& o, engine::Color colour, bool takesTaps) {
    auto& image = o.addComponent<render::Image>();
    image.color = colour;
    image.raycastTarget = takesTaps;
    return image;
}

std::string audienceLine(bool childDirected) {
    return childDirected ? "Child-directed request: no personalised ads" : "Standard request";
}

}  // namespace

// Only the frame hook is set up here; the overlay waits for the first full-screen ad. The hook
// captures this, so it must not run after the display is gone.
AdDisplay::AdDisplay(engine::Engine& engine, double pixelsPerPoint)
    : engine_(engine), pixelsPerPoint_(pixelsPerPoint), hooks_(std::make_unique<engine::FrameHooks>(engine)) {
    hooks_->add(engine::FramePhase::LateUpdate, [this] { tick(); });
}

// The hook goes first, so that tick is let go before the objects it works on. A banner that was
// never placed has no object to destroy.
AdDisplay::~AdDisplay() {
    hooks_.reset();
    for (auto& [id, banner] : banners_)
        if (banner.object) engine_.destroy(*banner.object);
    if (overlay_) engine_.destroy(*overlay_);
}

// ---------------------------------------------------------------- full-screen ads

bool AdDisplay::showFullScreen(FullScreenAd ad) {
    // A second ad is turned away while one is up: the caller gets false and none of the refused
    // ad's callbacks run.
    if (showing_) return false;
    if (!overlay_) buildOverlay();
    ad_ = std::move(ad);
    showing_ = true;
    ended_ = false;
    remaining_ = ad_.seconds;
    const engine::Color colour = networkColour(ad_.network);
    // The overlay is shared by all full-screen ads, so everything that differs between them is set
    // again on each showing, beginning with the colour.
    if (auto* card = overlay_->find("Card")) card->getComponent<render::Image>()->color = colour;
    setText(network_, ad_.network + " · " + ad_.kind);
    setText(unit_, ad_.unitId);
    setText(audience_, audienceLine(ad_.childDirected));
    // A rewarded video starts without its close control, and tick brings it back at the end. An ad
    // that can be closed at once has it from the start.
    close_->setActive(ad_.closableAtOnce);
    refresh();  // the countdown reads right from the first frame
    overlay_->setActive(true);
    return true;
}

// Does nothing while the close control is hidden, so a rewarded video cannot be closed before its
// countdown ends, whoever calls this.
void AdDisplay::closeFullScreen() {
    if (!showing_ || !close_ || !close_->activeSelf()) return;
    showing_ = false;
    overlay_->setActive(false);
    // The ad is moved out and the state cleared before onClose runs, so the callback may show the
    // next ad straight away. It gets true when the countdown had reached zero, and false for an ad
    // closed early.
    FullScreenAd closed = std::move(ad_);
    ad_ = {};
    if (closed.onClose) closed.onClose(ended_);
}

// The design frame's scale on this screen, as the game's canvases take it (the smaller of the
// two ratios), so that the ad's text and close control keep their size against the game.
float AdDisplay::canvasScale() const {
    const float w = static_cast<float>(engine_.settings().displayWidth);
    const float h = static_cast<float>(engine_.settings().displayHeight);
    // A screen twice the design width and three times its height gives 2, so the whole design
    // frame fits. A display without a size would give 0, and 1 is used then.
    const float s = std::min(w / kDesignWidth, h / kDesignHeight);
    return s > 0 ? s : 1;
}

// Builds the overlay once, switched off, so nothing shows before showFullScreen has filled in the
// texts. The root is centred on the display, and its children are placed from that centre.
void AdDisplay::buildOverlay() {
    const float w = static_cast<float>(engine_.settings().displayWidth);
    const float h = static_cast<float>(engine_.settings().displayHeight);
    const float k = canvasScale();
    auto px = [k](float design) { return design * k; };
    // At least 1, since a very small display could otherwise round a font size down to 0.
    auto font = [k](int design) { return std::max(1, engine::roundPixels(static_cast<float>(design) * k)); };
    engine::GameObject& root = engine_.createObject("AdOverlay");
    root.setActive(false);
    root.localPosition = {w / 2, h / 2, 0};
    root.size = {w, h};
    auto& canvas = root.addComponent<render::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.overGame = true;
    // The overlay is kept for later ads, so it has to outlast a change of scene.
    engine_.dontDestroyOnLoad(root);
    overlay_ = root;

    engine::GameObject& backdrop = child(engine_, root, "Backdrop", {0, 0}, {w, h});
    fill(backdrop, kBackdrop, true);
    // The ad itself: a tap on it is the network's click.
    backdrop.addComponent<AdTapTarget>().onTap = [this] {
        // A tap reports the click and leaves the ad open; closing is the close control's task
        // alone.
        if (showing_ && ad_.onClick) ad_.onClick();
    };
    // showFullScreen finds this object by the name "Card" to recolour it, so the two names must
    // agree. The colour set here only lasts until then.
    engine::GameObject& card = child(engine_, root, "Card", {0, -40}, {w * 0.84f, h * 0.56f});
    fill(card, networkColour(""), false);
    text(engine_, card, "Heading", {0, -h * 0.2f}, {w * 0.8f, px(130)}, font(96), kWhite)->text = "Test ad";
    network_ = text(engine_, card, "Network", {0, -h * 0.11f}, {w * 0.8f, px(80)}, font(58), kWhite);
    unit_ = text(engine_, card, "Unit", {0, -h * 0.06f}, {w * 0.8f, px(50)}, font(32), kWhite);
    audience_ = text(engine_, card, "Audience", {0, -h * 0.025f}, {w * 0.8f, px(50)}, font(32), kWhite);
    countdown_ = text(engine_, card, "Countdown", {0, h * 0.09f}, {w * 0.5f, px(180)}, font(150), kWhite);
    caption_ = text(engine_, card, "Caption", {0, h * 0.17f}, {w * 0.8f, px(70)}, font(48), kWhite);
    // Shares its place with the caption. refresh keeps one of the two empty, so they do not
    // overlap.
    rewardEarned_ = text(engine_, card, "RewardEarned", {0, h * 0.17f}, {w * 0.8f, px(170)}, font(140), {255, 224, 102, 255});

    const float side = px(kCloseSize);
    // Measured to the control's centre. At scale 1 a control 100 wide gets a margin of 80, which
    // leaves 30 between its edge and the edges of the screen at the top right.
    const float margin = px(30) + side / 2;
    engine::GameObject& close = child(engine_, root, "Close", {w / 2 - margin, -h / 2 + margin}, {side, side});
    fill(close, {255, 255, 255, 235}, true);
    text(engine_, close, "Mark", {0, 0}, {side, side}, font(110), kCloseInk)->text = "\xC3\x97";  // ×
    close.addComponent<AdTapTarget>().onTap = [this] { closeFullScreen(); };
    close_ = close;
}

// Once a frame: the countdown runs in game time; at its end a rewarded video offers its close.
void AdDisplay::tick() {
    if (!showing_) return;
    remaining_ -= engine_.deltaTime();
    // ended_ makes this run once per ad, although remaining_ stays at or below zero until the ad
    // is closed.
    if (remaining_ <= 0 && !ended_) {
        ended_ = true;
        // The control comes back before the callback runs, so onEnd may already close the ad
        // through closeFullScreen.
        if (!ad_.closableAtOnce && close_) close_->setActive(true);
        // Called through a copy, because closing the ad inside the callback empties ad_ and with
        // it the function being run.
        if (auto end = ad_.onEnd) end();
    }
    refresh();
}

void AdDisplay::refresh() {
    // Rounds up, so 4.2 seconds left reads 5 and the number stays above 0 until the time is over.
    // The small subtraction keeps a rounding error just above 4 from reading as 5.
    const int seconds = remaining_ > 0 ? static_cast<int>(std::ceil(remaining_ - 1e-9)) : 0;
    setText(countdown_, seconds > 0 ? std::to_string(seconds) : "");
    // A child who watched to the end cannot read a sentence: a star for the reward and an arrow
    // up to the close control say it.
    const bool rewardEarned = ended_ && !ad_.closableAtOnce;
    setText(rewardEarned_, rewardEarned ? kRewardEarned : "");
    if (rewardEarned)
        setText(caption_, "");
    else if (ended_)
        setText(caption_, "Ad finished");
    else
        setText(caption_, ad_.closableAtOnce ? "Ad ends in " + std::to_string(seconds) + " s"
                                             : "Reward in " + std::to_string(seconds) + " s");
}

// refresh runs every frame while the texts change about once a second, so an equal value is not
// written again.
void AdDisplay::setText(const engine::Ref<render::Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// ---------------------------------------------------------------- banners

int AdDisplay::createBanner(BannerAd ad) {
    // Ids count upwards and are not handed out again, so the id of a removed banner cannot reach a
    // newer one.
    const int id = nextBanner_++;
    banners_[id] = Banner{std::move(ad), {}};
    return id;
}

void AdDisplay::placeBanner(int id, BannerPlacement placement) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    Banner& banner = it->second;
    // The first placing builds the object; later ones move the same object. An unknown id has
    // already returned above.
    engine::GameObject& object = banner.object ? *banner.object : buildBanner(banner);
    banner.object = object;
    const float w = static_cast<float>(engine_.settings().displayWidth);
    const float h = static_cast<float>(engine_.settings().displayHeight);
    const float bw = object.size.x, bh = object.size.y;
    const float ppp = screenPixelsPerPoint();
    switch (placement.kind) {
        case BannerPlacement::Kind::Top: object.localPosition = {w / 2, bh / 2, 0}; break;
        case BannerPlacement::Kind::Bottom: object.localPosition = {w / 2, h - bh / 2, 0}; break;
        case BannerPlacement::Kind::Point:
            // The point is the banner's top left corner, while localPosition is its centre. With x
            // = 10, 3 pixels per point and a banner 960 wide, the centre lies at 30 + 480 = 510.
            object.localPosition = {static_cast<float>(placement.x) * ppp + bw / 2,
                                    static_cast<float>(placement.y) * ppp + bh / 2, 0};
            break;
    }
    object.setActive(true);
}

// Points are design pixels times pixelsPerPoint, and design pixels become screen pixels as the
// game's canvases scale them: the banner keeps its size against the game on every screen, and
// in a landscape window it fits the game's column as it fits a phone's width.
float AdDisplay::screenPixelsPerPoint() const { return static_cast<float>(pixelsPerPoint_) * canvasScale(); }

engine::GameObject& AdDisplay::buildBanner(const Banner& banner) {
    const float ppp = screenPixelsPerPoint();
    const engine::Vec2 size{banner.ad.width * ppp, banner.ad.height * ppp};
    engine::GameObject& root = engine_.createObject("AdBanner");
    root.size = size;
    auto& canvas = root.addComponent<render::Canvas>();
    // One below the full-screen overlay, so an open ad covers the banners.
    canvas.sortingOrder = kSortingOrder - 1;
    canvas.overGame = true;
    engine_.dontDestroyOnLoad(root);
    fill(root, networkColour(banner.ad.network), true);
    // The size is cut to a whole number: at 2.5 pixels per point, 15 points give 37. The lower
    // bound keeps it from becoming 0.
    text(engine_, root, "Label", {0, -size.y * 0.17f}, {size.x, size.y * 0.5f}, std::max(1, static_cast<int>(15 * ppp)), kWhite)
        ->text = "Test ad · " + banner.ad.network + " banner";
    text(engine_, root, "Audience", {0, size.y * 0.27f}, {size.x, size.y * 0.3f}, std::max(1, static_cast<int>(8 * ppp)), kWhite)
        ->text = audienceLine(banner.ad.childDirected);
    root.addComponent<AdTapTarget>().onTap = banner.ad.onClick;
    return root;
}

// An unknown id is ignored, so removing a banner twice does no harm.
void AdDisplay::removeBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    if (engine::GameObject* object = it->second.object) engine_.destroy(*object);
    banners_.erase(it);
}

// Null both for an unknown id and for a banner that has not been placed yet.
engine::GameObject* AdDisplay::bannerObject(int id) const {
    auto it = banners_.find(id);
    return it == banners_.end() ? nullptr : it->second.object.get();
}

}  // namespace ads
