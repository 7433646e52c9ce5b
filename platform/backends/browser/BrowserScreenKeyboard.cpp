#include <SDL.h>
#include <emscripten.h>

#include "platform/input/ScreenKeyboard.h"
#include "platform/input/TextEvents.h"

// SDL's browser port reads a desktop's keys but opens no on-screen keyboard: a phone shows one
// only for a focused text box of the page. The page keeps such a box (Module.dressupKeyboard in
// index.html), focuses it while a field has the keyboard and hands each change of its text to
// the field at once (dressup_keyboard_set, app/backends/browser/BrowserLoop.cpp); keys typed into it do not reach
// SDL's own handlers, so nothing is typed twice. Enter there ends the typing as a key here.

namespace input {

namespace {

EM_JS(void, dressup_page_keyboard, (int open), {
    const keyboard = Module.dressupKeyboard;
    if (keyboard) open ? keyboard.open() : keyboard.close();
});

void push(SDL_Event event) { SDL_PushEvent(&event); }

}  // namespace

void openScreenKeyboard() {
    SDL_StartTextInput();
    dressup_page_keyboard(1);
}

void closeScreenKeyboard() {
    SDL_StopTextInput();
    dressup_page_keyboard(0);
}

}  // namespace input

// Enter (a phone keyboard's Done) in the page's box.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_keyboard_enter() { input::push(input::keyDown(SDLK_RETURN)); }
