/*
 * Opens SDL video and the game's window, and maps window positions to design pixels. The video
 * start made in open passes to the Display it returns, whose destructor destroys the window and
 * then stops video. letterbox reads the window's size anew on each call, so windowToDesign follows
 * a resize without any cached state to refresh.
 */
#include "platform/render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace render {

namespace {

// The largest window of the design's shape that fits the usable part of the screen, never
// larger than the design itself.
void fittedWindowSize(int designW, int designH, int& w, int& h) {
    SDL_Rect usable{0, 0, designW, designH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, designW, designH};
    // Leave room for the window's title bar and borders.
    const double room = 0.92;
    // The tighter of width and height decides, which keeps the design's shape. A 1080 x 1920
    // design on a usable 1920 x 1040 gives min(1, 1.64, 0.498), so a window of 538 x 956.
    const double scale = std::min({1.0, room * usable.w / designW, room * usable.h / designH});
    w = std::max(1, static_cast<int>(designW * scale));
    h = std::max(1, static_cast<int>(designH * scale));
}

}  // namespace

engine::Result<std::unique_ptr<Display>> Display::open(const DisplayOptions& options) {
    if (options.designWidth <= 0 || options.designHeight <= 0)
        return engine::fail("the design size must be positive");
    // The environment's choice wins over this hint, so tests and users can still pick a driver.
    if (options.headless && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these starts, so each success needs one quit: on the window failure below, or in
    // the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return engine::fail(std::string("cannot start video: ") + SDL_GetError());
    SDL_Window* window = nullptr;
    if (options.headless) {
        // A null window is accepted here, unlike in the branch below.
        window = SDL_CreateWindow(options.title.c_str(), 0, 0, options.designWidth,
                                  options.designHeight, SDL_WINDOW_HIDDEN);
    } else {
        int w = 0, h = 0;
        fittedWindowSize(options.designWidth, options.designHeight, w, h);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            // Copied before the quit, since shutting video down may change SDL's error text.
            const std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return engine::fail("cannot open a window: " + why);
        }
    }
    return std::unique_ptr<Display>(new Display(options, window));
}

engine::Status Display::windowsCanBeSeen() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return engine::fail(std::string("cannot start video: ") + SDL_GetError());
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const bool shown = driver != "offscreen" && driver != "dummy";
    // Built while video still runs, because the driver's name is borrowed from SDL. The quit then
    // undoes only this function's own start, so a Display already open keeps its video.
    const std::string why = "the video driver " + std::string(driver) + " shows no window";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!shown) return engine::fail(why);
    return {};
}

Display::Display(const DisplayOptions& options, SDL_Window* window)
    : window_(window),
      headless_(options.headless),
      designWidth_(options.designWidth),
      designHeight_(options.designHeight) {}

Display::~Display() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox Display::letterbox() const {
    int w = designWidth_, h = designHeight_;
    // Headless keeps the design size, so the frame is fitted into its own size.
    if (window_ && !headless_) SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h, designWidth_, designHeight_);
}

engine::Vec2 Display::windowToDesign(int x, int y) const {
    return letterbox().toDesign(static_cast<float>(x), static_cast<float>(y));
}

void Display::report(engine::AppSettings& settings) const {
    settings.displayWidth = designWidth_;
    settings.displayHeight = designHeight_;
}

}  // namespace render
