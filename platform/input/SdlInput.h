#pragma once

#include <functional>

#include <SDL.h>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace input {

class PointerInput;
class InputField;

// Translates SDL's mouse, touch and keyboard events into pointer input and text entry. Mouse
// events come in window coordinates and touch events in 0..1 of the window; both are turned
// into design pixels through the renderer's mapping. Mouse events that SDL makes up from touches
// (and touches made up from the mouse) are dropped, so one finger is one pointer.
//
// Constructing it provides it as engine.service<input::SdlInput>(): a focused InputField asks it
// to start the platform's text entry (the on-screen keyboard on phones). Destroy it before the
// engine.
class SdlInput {
public:
    // Window coordinates (as SDL's mouse events give them) to design pixels.
    using ToDesign = std::function<engine::Vec2(engine::Vec2 window)>;
    // The window's size in the same coordinates.
    using WindowSize = std::function<engine::Vec2()>;

    SdlInput(engine::Engine& engine, PointerInput& pointer, ToDesign toDesign, WindowSize windowSize);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The size of an SDL window, for the constructor.
    static WindowSize sizeOf(SDL_Window* window);

    // Handles one event; false when it is not an input event this layer takes.
    bool handle(const SDL_Event& event);

    // Text entry for the focused field; does nothing without SDL video (headless, tests).
    void startTextInput();
    void stopTextInput();

private:
    bool handleMouse(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    bool handleText(const SDL_Event& event);
    engine::Vec2 fingerToDesign(float x, float y) const;
    InputField* focusedField() const;

    engine::Engine& engine_;
    PointerInput& pointer_;
    ToDesign toDesign_;
    WindowSize windowSize_;
};

}  // namespace input
