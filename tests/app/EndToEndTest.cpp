#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/render/Png.h"

namespace {

// Runs the game headless on the real assets from a scratch folder; returns its exit status.
int play(const std::string& script, const std::string& dir, std::string& output) {
    const std::string cmd = "cd " + dir + " && " + DRESSUP_BINARY + " --storage " + dir + "/storage --script " +
                            script + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) output.append(buf.data(), n);
    const int raw = pclose(p);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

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
    const int status = play(std::string(DRESSUP_TEST_DATA) + "/scripts/girl_game.script", dir, out);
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

TEST(EndToEnd, TheDemoScriptRuns) {
    const std::string dir = scratch();
    std::string out;
    EXPECT_EQ(play(std::string(DRESSUP_ASSETS_DIR) + "/demo.script", dir, out), 0) << out;
    for (const char* f : {"demo-menu.png", "demo-editor.png", "demo-finished.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    std::filesystem::remove_all(dir);
}

}  // namespace
