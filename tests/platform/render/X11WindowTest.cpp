#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/render/Text.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// A virtual X server of the test's own (Xvfb, which scripts/setup installs), found on the PATH:
// the display number it chose is read from the pipe it writes it to once it takes clients.
class VirtualXServer {
public:
    VirtualXServer() {
        int ends[2];
        if (pipe(ends) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // It goes with the test, however the test ends, and keeps quiet.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The renderer in a real X11 window drawn by Mesa, where the window keeps its last frame
// (GLX_MESA_copy_sub_buffer): a window resized by the player, and a capture read between two
// frames, must not make a frame of another size than the window's back buffer, which the X
// server refuses with an error that ends the program.
class X11Window : public RenderTest {
protected:
    X11Window() { headless = false; }
    void SetUp() override {
        if (server.display().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        RenderTest::SetUp();
    }
    // The window's events (its new size among them) come in as the game's window loop takes them.
    void step() {
        SDL_PumpEvents();
        engine->frame(1.0 / 60);
    }
    void settle() {
        renderer->completeNextFrame();
        step();
        step();
    }

    VirtualXServer server;
};

TEST_F(X11Window, AResizedWindowAndAReadBetweenFramesAreShownWithoutAnError) {
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kWhite);
    render::Image& red = image("Red", &ui, 20, 20, 20, 20, kRed);
    settle();
    EXPECT_STREQ(renderer->presenter().name(), "kept back buffer (GLX_MESA_copy_sub_buffer)")
        << "Mesa's GLX on Xvfb keeps the back buffer; this test is about that presenter";
    for (const auto& [w, h] : {std::pair{300, 200}, std::pair{60, 160}, std::pair{500, 400}}) {
        SDL_SetWindowSize(display->window(), w, h);
        for (int i = 0; i < 3; ++i) {
            red.gameObject().setActive(i % 2 == 0);
            step();
        }
        engine::Texture t;
        ASSERT_TRUE(renderer->readPixels(t));
        EXPECT_EQ(t.width, kWidth);
        red.gameObject().setActive(!red.gameObject().activeSelf());
        step();
        step();
    }
    // An error from the X server ends the process before this line.
    SUCCEED();
}

// A number is drawn digit by digit only while the window shows the frame pixel for pixel: scaled,
// filtering would mix a digit's edge with its neighbour's, so it is drawn whole as before.
TEST_F(X11Window, ANumberGoesDigitByDigitOnlyInAWindowOfTheFramesOwnSize) {
    engine::GameObject& ui = canvas("UI");
    engine::GameObject& count = object("Count", &ui, 40, 40, 80, 40);
    count.addComponent<render::Text>().text = "4711";
    count.getComponent<render::Text>()->alignment = "left";  // left edge on a whole pixel
    count.getComponent<render::Text>()->fontSize = 20;
    settle();
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(display->window(), &w, &h);
    ASSERT_EQ(w, kWidth) << "the window holds the frame at its own size";
    EXPECT_EQ(renderer->texts().size(), 0u);
    EXPECT_EQ(renderer->texts().digitSets(), 1u);
    SDL_SetWindowSize(display->window(), 2 * kWidth, 2 * kHeight);
    settle();
    settle();
    EXPECT_EQ(renderer->texts().size(), 1u) << "drawn whole in the scaled window";
}

}  // namespace
