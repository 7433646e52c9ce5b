#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Png.h"
#include "tests/support/LocalHttpServer.h"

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
int play(const std::string& script, const std::string& dir, std::string& output, const std::string& probeUrl) {
    return run("--script " + script + " --probe-url " + probeUrl, dir, output);
}

std::string closedPage() { return "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/"; }

std::string scratch() {
    char tmpl[] = "/tmp/dressup-e2e-XXXXXX";
    return mkdtemp(tmpl);
}

engine::Color pixel(const engine::Texture& t, int x, int y) {
    const auto* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(EndToEnd, AGirlGameOnTheEditingScreen) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    const int status = play(std::string(DRESSUP_TEST_DATA) + "/scripts/girl_game.script", dir, out, probePage.url());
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
    // The selected category button is yellow.
    const engine::Color button = pixel(shot, 75 + 6 * 133 - 50, 1330);
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 200);
    EXPECT_LT(button.b, 80);
    std::filesystem::remove_all(dir);
}

engine::Texture pictureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Texture t;
    render::decodePng(bytes.str(), t);
    return t;
}

TEST(EndToEnd, SavedCharactersAreKeptReopenedSavedOverAndDeleted) {
    const std::string dir = scratch();
    std::string out;
    testsupport::LocalHttpServer probePage;
    ASSERT_EQ(play(std::string(DRESSUP_TEST_DATA) + "/scripts/saved_characters.script", dir, out, probePage.url()), 0)
        << out;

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
        EXPECT_TRUE(store.hasKey("Boy1Look"));
    }
    for (const char* file : {"DressUpGirl1?Anna", "DressUpBoy1?Bob"}) {
        const engine::Texture picture = pictureFile(storage + "/" + file);
        EXPECT_EQ(picture.width, 1080) << file;
        EXPECT_EQ(picture.height, 1920) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(storage + "/DressUpGirl2?Bella"));
    EXPECT_EQ(pictureFile(dir + "/pictures/dressup/0screenshot.png").width, 1080);
    for (const char* f : {"saved-gallery.png", "gallery-after-delete.png", "girl-sample.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, TheDemoScriptRuns) {
    const std::string dir = scratch();
    std::string out;
    EXPECT_EQ(play(std::string(DRESSUP_ASSETS_DIR) + "/demo.script", dir, out, closedPage()), 0) << out;
    for (const char* f : {"demo-opening.png", "demo-menu.png", "demo-editor.png", "demo-finished.png"})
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
