#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Result.h"
#include "platform/render/Letterbox.h"

struct SDL_Window;

namespace render {

struct DisplayOptions {
    int designWidth = 1080;  // the game's logical resolution: what it draws and captures
    int designHeight = 1920;
    bool headless = false;
    std::string title = "DressUp";
};

// The game's window: a resizable portrait window scaled to fit the screen, or, headless, a
// hidden window on SDL's offscreen video driver (which still gets a GPU renderer through EGL).
// Owns SDL's video subsystem for its lifetime; the Renderer drawing into it must go first.
class Display {
public:
    // Fails when there is no video device to open.
    static engine::Result<std::unique_ptr<Display>> open(const DisplayOptions& options);
    // Whether a window would be seen: SDL's video starts on a driver that shows windows. When
    // the display it is pointed at cannot be reached, SDL falls back to its offscreen driver,
    // which shows nothing.
    static engine::Status windowsCanBeSeen();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Null only when headless and not even an offscreen window could be made; the renderer then
    // draws into memory.
    SDL_Window* window() const { return window_; }
    bool headless() const { return headless_; }
    int designWidth() const { return designWidth_; }
    int designHeight() const { return designHeight_; }

    // Where the frame sits in the window, in window coordinates (those of mouse and touch
    // events, which are points rather than pixels on high-density screens).
    Letterbox letterbox() const;
    // A window position (pointer events) in design pixels; outside the frame when the point is
    // on a bar.
    engine::Vec2 windowToDesign(int x, int y) const;

    // The screen size that the game reads: the design frame, which is what it draws and captures.
    void report(engine::AppSettings& settings) const;

private:
    Display(const DisplayOptions& options, SDL_Window* window);

    SDL_Window* window_;
    bool headless_;
    int designWidth_;
    int designHeight_;
};

}  // namespace render
