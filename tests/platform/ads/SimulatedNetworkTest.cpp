// Test labels: threaded
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdTapTarget.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/ads/SimulatedNetworkKind.h"
#include "platform/engine/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace {

// Drives simulated ad requests and the on-screen ads by stepping an engine by hand, 1/60 second of
// game time a frame. Requests are queued on a network, and their answers arrive through callbacks
// while frames run, so a test asks first, then runs frames until the answer is in. The display
// tests show ads and read the resulting objects back from the engine by path or banner id. Log and
// registry are declared before the engine because its constructor takes them.
class SimulatedNetworkTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine engine{log, registry, DRESSUP_ASSETS_DIR};
};

// The server answers after its load time, on a frame start, on the main thread.
TEST_F(SimulatedNetworkTest, AnswersAfterTheLoadTimeOfGameTimeAtAFrameStartOnTheMainThread) {
    ads::SimulatedNetwork network(engine, "test-net", {.fillRate = 1.0, .loadSeconds = 0.5}, true);
    std::optional<ads::AdResponse> answer;
    double answeredAt = -1;
    std::thread::id answeredOn;
    frames(1);
    const double askedAt = engine.time();
    network.request("unit", [&](const ads::AdResponse& r) {
        answer = r;
        answeredAt = engine.time();
        answeredOn = std::this_thread::get_id();
    });
    while (!answer && engine.time() < askedAt + 5) frames(1);
    // The loop above gives up after 5 seconds of game time, so a lost answer fails here instead of
    // hanging the test.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->filled);
    EXPECT_TRUE(answer->childDirected);  // the default global configuration
    // The small allowance absorbs the rounding that builds up when time is summed from steps of
    // 1/60.
    EXPECT_GE(answeredAt, askedAt + 0.5 - 1e-9);
    EXPECT_LE(answeredAt, askedAt + 0.5 + 3.0 / 60);  // the due frame's next, at the latest
    // The callback writes to plain locals without a lock, which is only sound because it runs on
    // this thread.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(network.requestsSent(), 1u);
}

TEST_F(SimulatedNetworkTest, FillsTheConfiguredShareRepeatablyAndExplainsTheRest) {
    // Each call builds a new network, so the fill sequence starts again from the seed. All 200
    // requests go out before a frame runs, and the network is kept until the last callback has
    // written to the list. The wait has no limit, so a lost answer would hang here.
    auto answers = [this](double fillRate, unsigned seed) {
        ads::SimulatedNetwork network(engine, "test-net", {.fillRate = fillRate, .loadSeconds = 0, .failureMessage = "No fill", .seed = seed}, true);
        std::vector<ads::AdResponse> out;
        for (int i = 0; i < 200; ++i) network.request("unit", [&](const ads::AdResponse& r) { out.push_back(r); });
        while (out.size() < 200) frames(1);
        return out;
    };
    for (const ads::AdResponse& r : answers(0.0, 1)) {
        EXPECT_FALSE(r.filled);
        EXPECT_EQ(r.error, "No fill");
    }
    for (const ads::AdResponse& r : answers(1.0, 1)) EXPECT_TRUE(r.filled && r.error.empty());
    // The same rate and seed must give the same result at each position, not just the same total.
    const auto half = answers(0.5, 7);
    const auto again = answers(0.5, 7);
    int filled = 0;
    for (std::size_t i = 0; i < half.size(); ++i) {
        filled += half[i].filled;
        EXPECT_EQ(half[i].filled, again[i].filled) << i;
    }
    // At a rate of 0.5, 100 of the 200 are expected, with a standard deviation of about 7. The
    // bounds lie 40 away on either side, so they catch a wrong rate without tying the test to one
    // generator's exact count.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(SimulatedNetworkTest, TheChildDirectedTagAndTheUnitCheckTravelWithEachRequest) {
    ads::SimulatedNetwork network(engine, "test-net", {.loadSeconds = 0}, true);
    // An empty status lets the unit through. A failed one turns the request into an unfilled
    // answer that carries the status's message as its error.
    network.setValidation([](const std::string& unit) -> engine::Status {
        if (unit == "bad") return engine::fail("Invalid unit");
        return {};
    });
    std::vector<ads::AdResponse> out;
    network.request("good", [&](const ads::AdResponse& r) { out.push_back(r); });
    // The tag changes while the first request is still unanswered. The first answer must keep the
    // old value, which shows that the tag is taken when the request is made and not when it is
    // answered.
    network.setChildDirected(false);
    network.request("good", [&](const ads::AdResponse& r) { out.push_back(r); });
    network.request("bad", [&](const ads::AdResponse& r) { out.push_back(r); });
    while (out.size() < 3) frames(1);
    // Reading the answers by index relies on them arriving in the order of the requests.
    EXPECT_TRUE(out[0].childDirected);
    EXPECT_FALSE(out[1].childDirected);
    EXPECT_FALSE(out[2].filled);
    EXPECT_EQ(out[2].error, "Invalid unit");
}

// In the window the frame never waits for the network: an answer that is not ready yet comes on
// a later frame.
TEST_F(SimulatedNetworkTest, WithoutWaitingEachFrameTheAnswerStillComesAtAFrameStart) {
    ads::SimulatedNetwork network(engine, "test-net", {.loadSeconds = 0}, false);
    bool answered = false;
    network.request("unit", [&](const ads::AdResponse&) { answered = true; });
    // Frames here can run faster than the answer is made, so the limit is a generous number of
    // frames, and each pass yields to let other threads work.
    for (int i = 0; i < 1000000 && !answered; ++i) {
        frames(1);
        std::this_thread::yield();
    }
    EXPECT_TRUE(answered);
}

// ---------------------------------------------------------------- the display

TEST_F(SimulatedNetworkTest, AFullScreenAdCoversTheScreenCountsDownAndOffersItsCloseControl) {
    ads::AdDisplay display(engine, 3.0);
    // Both passes use one display, so the second also shows that a new ad can open after the last
    // one was closed.
    for (bool closableAtOnce : {true, false}) {
        SCOPED_TRACE(closableAtOnce);
        bool ended = false;
        // Empty means that the close callback has not run, which a plain bool could not tell from
        // a close before the end.
        std::optional<bool> closedAfterEnd;
        ASSERT_TRUE(display.showFullScreen({.network = "AdMob", .kind = "x", .unitId = "u", .seconds = 2,
                                            .closableAtOnce = closableAtOnce,
                                            .onEnd = [&] { ended = true; },
                                            .onClose = [&](bool end) { closedAfterEnd = end; }}));
        EXPECT_FALSE(display.showFullScreen({}));  // one at a time
        engine::GameObject* overlay = engine.findPath("AdOverlay");
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_TRUE(overlay->survivesLoad());
        EXPECT_EQ(overlay->size, (engine::Vec2{1080, 1920}));
        EXPECT_GE(overlay->getComponent<render::Canvas>()->sortingOrder, ads::AdDisplay::kSortingOrder);
        engine::GameObject* close = overlay->find("Close");
        // These are lower bounds for a finger-sized target; the exact size per screen is checked
        // in the scaling test.
        EXPECT_GE(close->size.x, 126);
        EXPECT_GE(close->size.y, 126);
        EXPECT_EQ(close->activeSelf(), closableAtOnce);
        auto* countdown = overlay->find("Card/Countdown")->getComponent<render::Text>();
        EXPECT_EQ(countdown->text, "2");
        // 61 frames are just over one second, leaving about 0.98 of the 2 seconds, and the
        // countdown rounds that up to 1. The odd frame keeps the check off the exact boundary. 60
        // more frames bring the total to 121, just past the end.
        frames(61);
        EXPECT_EQ(countdown->text, "1");
        EXPECT_FALSE(ended);
        frames(60);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(close->activeSelf());
        // A watched rewarded video says so without words a child cannot read: a star and an
        // arrow to the close control, no sentence.
        const std::string caption = overlay->find("Card/Caption")->getComponent<render::Text>()->text;
        const std::string reward = overlay->find("Card/RewardEarned")->getComponent<render::Text>()->text;
        EXPECT_EQ(caption, closableAtOnce ? "Ad finished" : "");
        EXPECT_EQ(reward, closableAtOnce ? "" : "\xE2\x98\x85  \xE2\x9E\x9A");
        // The click goes to the control's own component, so the path from tap to onClose is tested
        // too. It also ends the ad before the locals held by its callbacks go out of scope.
        close->getComponent<ads::AdTapTarget>()->onPointerClick({});
        EXPECT_FALSE(overlay->activeSelf());
        ASSERT_TRUE(closedAfterEnd);
        EXPECT_TRUE(*closedAfterEnd);
    }
    // An interstitial closed before its end reports so.
    std::optional<bool> closedAfterEnd;
    ads::FullScreenAd interstitial;
    interstitial.seconds = 5;
    interstitial.closableAtOnce = true;
    interstitial.onClose = [&](bool end) { closedAfterEnd = end; };
    display.showFullScreen(std::move(interstitial));
    // Ten frames are about 0.17 of the 5 seconds, well before the end.
    frames(10);
    display.closeFullScreen();
    ASSERT_TRUE(closedAfterEnd);
    EXPECT_FALSE(*closedAfterEnd);
}

// The overlay's close control and text, and the banner, keep their size against the game's
// canvas on every screen: at the design width as designed, on a narrower screen smaller by the
// same ratio (no line runs into the next), in a landscape window within the game's 3:4 column;
// both ads are views over the game, never in its captures.
// Each network's ads wear the colour of its entry in the table of networks, and no two networks
// share one; the banner strip and the full-screen card alike.
TEST_F(SimulatedNetworkTest, EachNetworksAdsWearTheColourOfItsEntry) {
    ads::AdDisplay display(engine, 3.0);
    std::vector<engine::Color> seen;
    for (const ads::SimulatedNetworkKind& kind : ads::simulatedNetworkKinds()) {
        SCOPED_TRACE(kind.key);
        const std::string name(kind.name);
        ASSERT_TRUE(display.showFullScreen({.network = name, .kind = "x", .unitId = "u", .seconds = 1}));
        engine::GameObject* overlay = engine.findPath("AdOverlay");
        EXPECT_EQ(overlay->find("Card")->getComponent<render::Image>()->color, kind.colour);
        // The card must be closed in each pass, because the display refuses a second full-screen
        // ad while one is open.
        overlay->find("Close")->getComponent<ads::AdTapTarget>()->onPointerClick({});
        const int banner = display.createBanner({.network = name, .unitId = "u"});
        display.placeBanner(banner, {ads::BannerPlacement::Kind::Top});
        ASSERT_TRUE(display.bannerObject(banner));
        EXPECT_EQ(display.bannerObject(banner)->getComponent<render::Image>()->color, kind.colour);
        display.removeBanner(banner);
        // The colour is looked up among the earlier ones before it is added, so a count of zero
        // means that no earlier network has it.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), kind.colour), 0);
        seen.push_back(kind.colour);
    }
}

TEST_F(SimulatedNetworkTest, TheAdsScaleWithTheCanvasAndAreViewsOverTheGame) {
    struct Case {
        int width, height;
        float close;
        int unitFont;
        float bannerWidth;
    };
    // The expected sizes are the design sizes times the smaller of width / 1080 and height / 1920.
    // For 1920 by 1080 that is 0.5625, so the close control is 140 x 0.5625 = 78.75, the banner
    // 960 x 0.5625 = 540 and the font 32 x 0.5625 = 18. Fonts are rounded to whole numbers: 828 by
    // 1792 gives 24.53, so 25.
    for (const Case& c : {Case{1080, 1920, 140, 32, 960}, Case{720, 1280, 93.33f, 21, 640},
                          Case{828, 1792, 107.33f, 25, 736}, Case{1920, 1080, 78.75f, 18, 540},
                          Case{1366, 768, 56, 13, 384}, Case{1536, 2048, 149.33f, 34, 1024}}) {
        SCOPED_TRACE(c.width);
        // The screen size is set before the display is made, and each case makes its own display,
        // so nothing built for the previous screen is measured.
        engine.settings().displayWidth = c.width;
        engine.settings().displayHeight = c.height;
        ads::AdDisplay display(engine, 3.0);
        ASSERT_TRUE(display.showFullScreen({.network = "AdMob", .kind = "interstitial", .unitId = "u"}));
        engine::GameObject* overlay = engine.findPath("AdOverlay");
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->getComponent<render::Canvas>()->overGame);
        EXPECT_NEAR(overlay->find("Close")->size.x, c.close, 0.01);
        EXPECT_EQ(overlay->find("Card/Unit")->getComponent<render::Text>()->fontSize, c.unitFont);
        const int banner = display.createBanner({.network = "AdMob", .unitId = "u"});
        display.placeBanner(banner, {ads::BannerPlacement::Kind::Bottom});
        engine::GameObject* strip = display.bannerObject(banner);
        EXPECT_TRUE(strip->getComponent<render::Canvas>()->overGame);
        EXPECT_NEAR(strip->size.x, c.bannerWidth, 0.01);
        EXPECT_NEAR(strip->size.x / strip->size.y, 320.0 / 50.0, 0.01);
        const float column = std::min(static_cast<float>(c.width), c.height * 0.75f);
        EXPECT_LE(strip->size.x, column);
        EXPECT_NEAR(strip->localPosition.x, c.width / 2.0, 0.01);
        // The position is the strip's centre and y grows downwards, so centre plus half the height
        // is the lower edge, which must meet the bottom of the screen.
        EXPECT_NEAR(strip->localPosition.y + strip->size.y / 2, c.height, 0.01);
        display.removeBanner(banner);
        display.closeFullScreen();
    }
}

TEST_F(SimulatedNetworkTest, ABannerIsA320By50PointStripAtItsPlace) {
    ads::AdDisplay display(engine, 3.0);
    const int id = display.createBanner({.network = "AdMob", .unitId = "u"});
    EXPECT_EQ(display.bannerObject(id), nullptr);  // not drawn before it is placed
    display.placeBanner(id, {ads::BannerPlacement::Kind::Top});
    engine::GameObject* strip = display.bannerObject(id);
    ASSERT_TRUE(strip);
    // At the design size one point is 3 pixels, so 320 by 50 points become 960 by 150.
    EXPECT_EQ(strip->size, (engine::Vec2{960, 150}));
    EXPECT_EQ(strip->localPosition, (engine::Vec3{540, 75, 0}));
    display.placeBanner(id, {ads::BannerPlacement::Kind::Bottom});
    // The pointer from the first placement is used again: placing a banner anew moves the same
    // object.
    EXPECT_EQ(strip->localPosition, (engine::Vec3{540, 1920 - 75, 0}));
    display.placeBanner(id, {ads::BannerPlacement::Kind::Point, 0, 100});
    // A point placement names the strip's upper left corner in points, while the object is
    // positioned by its centre: x is 0 x 3 + 960 / 2 = 480 and y is 100 x 3 + 150 / 2 = 375.
    EXPECT_EQ(strip->localPosition, (engine::Vec3{480, 375, 0}));
    display.removeBanner(id);
    // A frame runs before the lookup, so the object need not vanish within the call itself.
    frames(1);
    EXPECT_EQ(engine.findPath("AdBanner"), nullptr);
}

}  // namespace
