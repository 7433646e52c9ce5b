/*
 * Sorts SDL events into pointer input, which is queued on PointerInput for the next Input phase,
 * and text input, which changes the focused field at once. Pointer positions pass through
 * toDesign_, and finger positions are first scaled to window coordinates. Losing the window's
 * focus or going to the background ends all gestures.
 */
#include "platform/input/SdlInput.h"

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScreenKeyboard.h"

namespace input {

using engine::Vec2;

// toDesign must hold a function, since it is called unchecked; an empty windowSize is allowed and
// counts as a size of zero.
SdlInput::SdlInput(engine::Engine& engine, PointerInput& pointer, ToDesign toDesign, WindowSize windowSize)
    : engine_(engine), pointer_(pointer), toDesign_(std::move(toDesign)), windowSize_(std::move(windowSize)) {
    engine_.provide<SdlInput>(this);
    // SDL starts text entry with the video system on desktops; keys should only become text
    // while a field is focused.
    stopTextInput();
}

SdlInput::~SdlInput() {
    if (engine_.service<SdlInput>() == this) engine_.provide<SdlInput>(nullptr);
}

// The size is read at each call, so the result follows a resized window. The window must outlive
// the returned function; a null window gives (0, 0).
SdlInput::WindowSize SdlInput::sizeOf(SDL_Window* window) {
    return [window] {
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        return Vec2{static_cast<float>(w), static_cast<float>(h)};
    };
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return handleMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return handleFinger(event);
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
            return handleText(event);
        case SDL_WINDOWEVENT:
            // A pointer that is down when the window loses focus never reports its release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.cancelAll();
            // Not reported as taken, though the pointers were cancelled, so the caller can still
            // act on the event.
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            pointer_.cancelAll();
            return false;
        default:
            return false;
    }
}

bool SdlInput::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // Dropped but reported as taken: passing it on would add a second pointer beside the
        // finger that caused it.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger reports itself
        // Moves are passed on with no button held too, which keeps the hover position current.
        pointer_.move(toDesign_({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID) return true;
    if (event.button.button != SDL_BUTTON_LEFT) return false;
    const Vec2 at = toDesign_({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    if (event.type == SDL_MOUSEBUTTONDOWN)
        pointer_.down(at);
    else
        pointer_.up(at);
    return true;
}

bool SdlInput::handleFinger(const SDL_Event& event) {
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse reports itself
    const Vec2 at = fingerToDesign(event.tfinger.x, event.tfinger.y);
    // SDL's finger id serves as the pointer id, so each finger keeps its own gesture from down to
    // up.
    const PointerId finger = static_cast<PointerId>(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN)
        pointer_.down(at, finger);
    else if (event.type == SDL_FINGERUP)
        pointer_.up(at, finger);
    else
        pointer_.move(at, finger);
    return true;
}

// In a 400 by 800 window a touch at (0.5, 0.25) becomes (200, 200) before the mapping to design
// pixels.
Vec2 SdlInput::fingerToDesign(float x, float y) const {
    const Vec2 size = windowSize_ ? windowSize_() : Vec2{};
    return toDesign_({x * size.x, y * size.y});
}

bool SdlInput::handleText(const SDL_Event& event) {
    InputField* field = focusedField();
    if (!field) return false;
    if (event.type == SDL_TEXTINPUT) {
        field->insertText(event.text.text);
        return true;
    }
    // Only editing keys are read here; characters come as SDL_TEXTINPUT, so taking them from key
    // presses too would enter them twice. Repeats are not filtered, so a held Backspace goes on
    // deleting.
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            field->deleteBackward();
            return true;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            field->endEdit();
            return true;
        default:
            return false;
    }
}

InputField* SdlInput::focusedField() const {
    for (InputField* f : engine_.findObjectsOfType<InputField>())
        if (f->focused) return f;
    return nullptr;
}

void SdlInput::startTextInput() {
    // SDL's text input needs the video system, which a headless run does not start.
    if (SDL_WasInit(SDL_INIT_VIDEO)) openScreenKeyboard();
}

void SdlInput::stopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) closeScreenKeyboard();
}

}  // namespace input
