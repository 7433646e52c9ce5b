// Test labels: threaded
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Png.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the game headless on the real assets from a scratch folder; returns its exit status.
int run(const std::string& args, const std::string& dir, std::string& output) {
    // Shared pictures go to the run's own pictures folder.
    const std::string cmd = "cd " + dir + " && XDG_PICTURES_DIR=" + dir + "/pictures " + DRESSUP_BINARY +
                            " --storage " + dir + "/storage " + args + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) output.append(buf.data(), n);
    const int raw = pclose(p);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A script run. The connectivity check retrieves `probeUrl`: a local address, so that no run
// depends on the machine's network.
int play(const std::string& script, const std::string& dir, std::string& output, const std::string& probeUrl,
         const std::string& flags = "") {
    return run("--script " + script + " --probe-url " + probeUrl + " " + flags, dir, output);
}

// The tests' own ad network settings, so that retuning the game's networks does not move the ads
// that a test script expects and closes; and networks that take an hour to answer, for scripts
// about something else, which then see no ad at all.
std::string testAds() { return std::string("--ad-settings ") + DRESSUP_TEST_DATA + "/ads/networks.json"; }
std::string noAds() { return std::string(" --ad-settings ") + DRESSUP_TEST_DATA + "/ads/quiet.json"; }
// A probe page that never answers: probes stay in flight, so IsNet keeps what a script sets and
// no probe result lands in the middle of a scripted game. The scripts start at the editing screen.
struct SilentProbePage {
    SilentProbePage() { page.setReply(testsupport::LocalHttpServer::Reply::Hold); }
    std::string url() const { return page.url(); }
    testsupport::LocalHttpServer page;
};

std::string closedPage() { return "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"; }

std::string scratch() {
    char tmpl[] = "/tmp/dressup-e2e-XXXXXX";
    return mkdtemp(tmpl);
}

engine::Color pixel(const engine::Texture& t, int x, int y) {
    const auto* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

engine::Texture loadShot(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Texture shot;
    EXPECT_TRUE(render::decodePng(bytes.str(), shot)) << file;
    return shot;
}

std::string script(const char* name) { return std::string(DRESSUP_TEST_DATA) + "/scripts/" + name; }

TEST(EndToEnd, AGirlGameOnTheEditingScreen) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    const int status = play(script("girl_game.script"), dir, out, probePage.url(), testAds());
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("wrote girl-editor.png"), std::string::npos) << out;

    std::ifstream in(dir + "/girl-editor.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Texture shot;
    ASSERT_TRUE(render::decodePng(bytes.str(), shot));
    EXPECT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.height, 1920);
    // The body is drawn white and tinted: a cheek-level point of the face has the skin colour.
    const engine::Color skin = pixel(shot, 540, 460);
    EXPECT_NEAR(skin.r, 225, 12);
    EXPECT_NEAR(skin.g, 85, 12);
    EXPECT_NEAR(skin.b, 25, 12);
    // The selected category button (background: the last of the first row) is yellow.
    const engine::Color button = pixel(shot, 990 - 56, 1305);
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 200);
    EXPECT_LT(button.b, 80);
    std::filesystem::remove_all(dir);
}

// Ads are views over the game: the banner shows on screen (the script's shot) but is in
// neither the saved picture nor anything made from it.
TEST(EndToEnd, ASavedPictureHoldsNoAd) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(script("ad_free_picture.script"), dir, out, probePage.url(), testAds()), 0) << out;
    // The simulated AdMob banner's own colour.
    auto bannerPixels = [](const engine::Texture& t) {
        int n = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                if (pixel(t, x, y) == engine::Color{52, 120, 230, 255}) ++n;
        return n;
    };
    const engine::Texture screen = loadShot(dir + "/finished-with-banner.png");
    EXPECT_GT(bannerPixels(screen), 320 * 50);  // the banner is up
    const engine::Texture saved = loadShot(dir + "/storage/DressUpGirl1?Anna");
    ASSERT_EQ(saved.width, screen.width);
    EXPECT_EQ(bannerPixels(saved), 0);
    // Nor the camera mark of its top right corner (the save camera's pink).
    int markPixels = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = saved.width - 200; x < saved.width; ++x)
            if (pixel(saved, x, y) == engine::Color{255, 126, 182, 255}) ++markPixels;
    EXPECT_EQ(markPixels, 0);
    std::filesystem::remove_all(dir);
}

// On every shape a saved picture is the game's own: the middle of the game's column, without a
// landscape window's side panels or a tall phone's extra height, at the design frame's size.
TEST(EndToEnd, ASavedPictureIsTheGamesOwnPictureOnEveryShape) {
    for (const char* size : {"2048x1536", "1366x768", "1170x2532"}) {
        SCOPED_TRACE(size);
        const std::string dir = scratch();
        std::string out;
        testsupport::LocalHttpServer probePage;
        ASSERT_EQ(play(script("ad_free_picture.script"), dir, out, probePage.url(), testAds() + " --size " + size), 0)
            << out;
        const engine::Texture saved = loadShot(dir + "/storage/DressUpGirl1?Anna");
        EXPECT_EQ(saved.width, 1080);
        EXPECT_EQ(saved.height, 1920);
        std::filesystem::remove_all(dir);
    }
}

TEST(EndToEnd, SavedCharactersAreKeptReopenedSavedOverAndDeleted) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(script("saved_characters.script"), dir, out, probePage.url(), noAds()), 0) << out;

    const std::string storage = dir + "/storage";
    {
        engine::Log log(false);
        platform::SqlitePrefs store(storage + "/prefs.sqlite3", log);
        EXPECT_EQ(store.getInt("GirlNum"), 2);
        EXPECT_EQ(store.getInt("BoyNum"), 1);
        EXPECT_EQ(store.getString("GirlPath1"), "DressUpGirl1?Anna");
        EXPECT_EQ(store.getInt("Girl1H"), 2);
        EXPECT_EQ(store.getInt("Girl1S"), 5);  // saved over with the new top
        EXPECT_FALSE(store.hasKey("GirlPath2"));
        EXPECT_EQ(store.getInt("Girl2P", 0), -1);  // Bella's deleted form
        EXPECT_EQ(store.getInt("Girl2PC", 0), -1);
        EXPECT_EQ(store.getString("Girl2BaseColor"), "253235229");
        EXPECT_EQ(store.getString("BoyPath1"), "DressUpBoy1?Bob");
        EXPECT_EQ(store.getInt("Boy1S", 0), -1);
        EXPECT_EQ(store.getString("Boy1Look"), "0,0,0,0,1,0,0,0,0,-,0");  // his second top, no glasses, the first background
    }
    for (const char* file : {"DressUpGirl1?Anna", "DressUpBoy1?Bob"}) {
        const engine::Texture picture = loadShot(storage + "/" + file);
        EXPECT_EQ(picture.width, 1080) << file;
        EXPECT_EQ(picture.height, 1920) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(storage + "/DressUpGirl2?Bella"));
    // Each saved picture has its thumbnail, made when it was saved (over); a deleted one has none.
    for (const char* file : {"DressUpGirl1?Anna", "DressUpBoy1?Bob"}) {
        const std::string thumbnail = storage + "/thumbnails/" + file;
        // Just large enough to fill the tile's window of 248x350.
        const engine::Texture small = loadShot(thumbnail);
        EXPECT_EQ(small.width, 248) << file;
        EXPECT_EQ(small.height, 441) << file;
        EXPECT_GE(std::filesystem::last_write_time(thumbnail), std::filesystem::last_write_time(storage + "/" + file))
            << file;
    }
    EXPECT_FALSE(std::filesystem::exists(storage + "/thumbnails/DressUpGirl2?Bella"));
    EXPECT_EQ(loadShot(dir + "/pictures/dressup/0screenshot.png").width, 1080);
    for (const char* f : {"saved-gallery.png", "bob-reopened.png", "gallery-after-delete.png", "girl-sample.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    std::filesystem::remove_all(dir);
}

// Three girls saved, the game ended and started again: the gallery lists all three without being
// scrolled, each from its thumbnail.
TEST(EndToEnd, EverySavedGirlIsListedAfterARestartWithoutScrolling) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(script("save_three_girls.script"), dir, out, probePage.url(), noAds()), 0) << out;
    const std::string thumbnails = dir + "/storage/thumbnails/";
    for (const char* file : {"DressUpGirl1?Anna", "DressUpGirl2?Bella", "DressUpGirl3?Cara"})
        EXPECT_TRUE(std::filesystem::exists(thumbnails + file)) << file;
    ASSERT_EQ(play(script("gallery_after_restart.script"), dir, out, probePage.url(), noAds()), 0) << out;
    const engine::Texture gallery = loadShot(dir + "/gallery-after-restart.png");
    EXPECT_EQ(gallery.width, 1080);
    std::filesystem::remove_all(dir);
}

// A girl saved in one run is brought into an empty storage by a second (--import), with a file
// that is no picture beside her: she is listed and reopened as she was saved, the other refused.
TEST(EndToEnd, APictureSavedInOneStorageIsBroughtIntoAnother) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(script("import_save.script"), dir, out, probePage.url(), noAds()), 0) << out;
    const std::string picture = dir + "/storage/DressUpGirl1?Mia";
    ASSERT_TRUE(std::filesystem::exists(picture)) << out;
    std::filesystem::rename(dir + "/storage", dir + "/first");
    { std::ofstream(dir + "/notapicture.png") << "not a picture"; }
    ASSERT_EQ(play(script("import_open.script"), dir, out, probePage.url(),
                   noAds() + " --import '" + dir + "/first/DressUpGirl1?Mia' --import " + dir + "/notapicture.png"),
              0)
        << out;
    EXPECT_NE(out.find("import: cannot open " + dir + "/notapicture.png: not a PNG file"), std::string::npos) << out;
    {
        engine::Log log(false);
        platform::SqlitePrefs first(dir + "/first/prefs.sqlite3", log);
        platform::SqlitePrefs second(dir + "/storage/prefs.sqlite3", log);
        EXPECT_EQ(second.getInt("GirlNum"), 1);
        EXPECT_EQ(second.getString("GirlPath1"), "DressUpGirl1?Mia");
        // Her eyebrows and nose are kept as the other choices are.
        EXPECT_EQ(first.getInt("Girl1BR"), 1);
        EXPECT_EQ(first.getInt("Girl1N"), 2);
        for (const char* code : {"P", "S", "H", "SH", "E", "G", "BR", "N", "B", "M", "BC", "SCAR", "WINGS", "ACCS", "GLO"})
            EXPECT_EQ(second.getInt(std::string("Girl1") + code, -99), first.getInt(std::string("Girl1") + code, -98))
                << code;
        for (const char* code : {"PC", "SC", "HC", "BaseColor", "BackGColor"})
            EXPECT_EQ(second.getString(std::string("Girl1") + code), first.getString(std::string("Girl1") + code))
                << code;
    }
    // The finished view of the reopened girl is the saved one, pixel for pixel.
    const engine::Texture saved = loadShot(dir + "/mia-saved.png");
    const engine::Texture reopened = loadShot(dir + "/mia-imported.png");
    EXPECT_EQ(saved.rgba, reopened.rgba);
    for (const char* f : {"import-refused.png", "import-gallery.png", "import-drop-hint.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    std::filesystem::remove_all(dir);
}

// A game that cannot start says why on its standard error, not only in its log.
TEST(EndToEnd, AGameThatCannotStartSaysWhy) {
    const std::string dir = scratch();
    std::string out;
    EXPECT_EQ(run("--headless --scene Nowhere --seconds 0.1", dir, out), 2) << out;
    EXPECT_NE(out.find("dressup: the game could not start: "), std::string::npos) << out;
    EXPECT_NE(out.find("Nowhere.json: cannot read the layout"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// A scripted run against a store another program holds (BEGIN EXCLUSIVE): the save shows the
// not-saved picture, and SIGTERM, sent once the log shows the failure, ends the run within a
// bound (it takes about one lock wait; the bound leaves far more room) with the shell's status
// for it, the changes it could not save logged.
TEST(EndToEnd, AScriptAgainstAHeldStoreShowsNotSavedAndEndsOnSigterm) {
    const std::string dir = scratch();
    std::string out;
    ASSERT_EQ(run("--headless --scene Main --seconds 0.1", dir, out), 0) << out;
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/storage/prefs.sqlite3").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string log = dir + "/run.log";
    const pid_t game = fork();
    if (game == 0) {
        const std::string cmd = "cd " + dir + " && exec " + DRESSUP_BINARY + " --storage " + dir +
                                "/storage --script " + script("held_store.script") + " --probe-url " + closedPage() +
                                noAds() + " --log " + log + " >" + dir + "/out.txt 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(game, 0);
    auto logHolds = [&](const std::string& text) {
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        return all.str().find(text) != std::string::npos;
    };
    auto exited = [&](int& status) { return waitpid(game, &status, WNOHANG) == game; };
    int status = 0;
    bool ended = false;
    // Driven by the run's progress; the bound only keeps a broken run from hanging the suite.
    const auto start = std::chrono::steady_clock::now();
    while (!logHolds("save failed: store locked") && !(ended = exited(status)) &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(ended) << "the run ended before its save failed: " << testsupport::readFile(dir + "/out.txt");
    ASSERT_TRUE(logHolds("save failed: store locked")) << testsupport::readFile(log);
    ASSERT_EQ(kill(game, SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    while (!(ended = exited(status)) && std::chrono::steady_clock::now() - signalled < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
    }
    sqlite3_close(holder);
    ASSERT_TRUE(ended) << "the run went on 30 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_NE(testsupport::readFile(dir + "/out.txt").find("stopped by signal 15"), std::string::npos);
    EXPECT_TRUE(logHolds("changes are not saved to " + dir + "/storage/prefs.sqlite3")) << testsupport::readFile(log);
    std::filesystem::remove_all(dir);
}

// The hair option under a lock, unlocked by a rewarded video watched to its end on the
// simulated AdMob network: the script checks the overlay, the reward line and the option.
TEST(EndToEnd, ARewardedVideoUnlocksALockedHairOption) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(script("unlock_hair.script"), dir, out, probePage.url(), testAds()), 0) << out;
    EXPECT_NE(out.find("reward is given"), std::string::npos) << out;
    std::ifstream in(dir + "/unlock-video.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Texture shot;
    ASSERT_TRUE(render::decodePng(bytes.str(), shot));
    // The video covers the editing screen: its card wears AdMob's blue, the margins are dark.
    const engine::Color card = pixel(shot, 540, 1100);
    EXPECT_LT(card.r, 90);
    EXPECT_GT(card.b, 200);
    const engine::Color margin = pixel(shot, 540, 1850);
    EXPECT_LT(margin.r + margin.g + margin.b, 120);
    std::filesystem::remove_all(dir);
}

// Girl, Home, boy, Home, girl, with every category of both; and a boy first. The scripts hold the
// expectations; the shots show the colours where they are drawn.
TEST(EndToEnd, AFirstPlayOfBothKindsWithHomeBetween) {
    const std::string dir = scratch();
    std::string out;
    SilentProbePage probePage;
    ASSERT_EQ(play(script("first_play.script"), dir, out, probePage.url(), "--scene Main" + noAds()), 0) << out;
    const engine::Texture girl = loadShot(dir + "/first-girl.png");
    ASSERT_FALSE(girl.empty());
    // Her cheek, beside the nose, has the chosen skin (224, 172, 105); the room behind her the green
    // background colour (220, 255, 200) at half strength over the room's own pink, so less blue
    // than green.
    const engine::Color skin = pixel(girl, 500, 460);
    EXPECT_NEAR(skin.r, 224, 12);
    EXPECT_NEAR(skin.g, 172, 12);
    EXPECT_NEAR(skin.b, 105, 12);
    const engine::Color wall = pixel(girl, 60, 1000);
    EXPECT_GT(wall.g, wall.b + 8);
    const engine::Color secondGirl = pixel(loadShot(dir + "/second-girl.png"), 500, 460);
    EXPECT_NEAR(secondGirl.r, 253, 12);
    EXPECT_NEAR(secondGirl.g, 235, 12);
    EXPECT_NEAR(secondGirl.b, 229, 12);

    std::filesystem::remove_all(dir);

    const std::string fresh = scratch();  // a new installation: the girl's tutorial comes again
    ASSERT_EQ(play(script("boy_first.script"), fresh, out, probePage.url(), "--scene Main" + noAds()), 0) << out;
    std::filesystem::remove_all(fresh);
}

// No black band, corner or edge on any of these screens: the clear colour shows nowhere.
TEST(EndToEnd, EveryScreenShapeIsFilledToItsEdges) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1440, 3120}, Size{828, 1792}, Size{1536, 2048},
                            Size{1920, 1080}, Size{1366, 768}}) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        SCOPED_TRACE(name);
        const std::string dir = scratch();
        std::string out;
        SilentProbePage probePage;
        ASSERT_EQ(play(script("screen_shape.script"), dir, out, probePage.url(), "--scene Main --size " + name + noAds()), 0)
            << out;
        const engine::Texture shot = loadShot(dir + "/shape.png");
        ASSERT_EQ(shot.width, size.w);
        ASSERT_EQ(shot.height, size.h);
        int black = 0;
        auto look = [&](int x, int y) {
            const engine::Color c = pixel(shot, x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) ++black;
        };
        for (int x = 0; x < size.w; x += 7) {
            look(x, 0);
            look(x, size.h - 1);
            for (int y = size.h * 82 / 100; y < size.h; y += 23) look(x, y);  // the bottom 18%
        }
        for (int y = 0; y < size.h; y += 7) {
            look(0, y);
            look(size.w - 1, y);
        }
        EXPECT_EQ(black, 0);
        std::filesystem::remove_all(dir);
    }
}

TEST(EndToEnd, TheDemoScriptRuns) {
    const std::string dir = scratch();
    std::string out;
    EXPECT_EQ(play(std::string(DRESSUP_ASSETS_DIR) + "/demo.script", dir, out, closedPage()), 0) << out;
    for (const char* f : {"demo-opening.png", "demo-menu.png", "demo-ad.png", "demo-editor.png", "demo-finished.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, AFreshStartGoesFromTheOpeningScreenToMain) {
    const std::string dir = scratch();
    std::string out;
    ASSERT_EQ(run("--headless --seconds 2 --log " + dir + "/log.txt --probe-url " + closedPage(), dir, out), 0) << out;
    std::ifstream in(dir + "/log.txt");
    std::vector<std::string> scenes;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("scene ", 0) == 0) scenes.push_back(line);
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene Opening loaded", "scene Main loaded"})) << out;
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, WithoutTheNetworkTheFirstPollShowsTheNoNetworkPanel) {
    const std::string dir = scratch();
    std::ofstream(dir + "/offline.script") << "wait 1.1\n"
                                              "expect-log scene Main loaded\n"
                                              "wait-web\n"
                                              "expect @CanvasController CanvasController IsNet false\n"
                                              "wait 2.8\n"
                                              "expect-active Canvas/NetPanel false\n"
                                              "wait 0.2\n"
                                              "expect-active Canvas/NetPanel true\n"
                                              "tap Canvas/NetPanel/Box/Retry\n"
                                              "wait-web\n"
                                              "expect-active Canvas/NetPanel true\n";
    std::string out;
    EXPECT_EQ(play(dir + "/offline.script", dir, out, closedPage()), 0) << out;
    EXPECT_EQ(out.find("adload"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
