/*
 * Turns SDL's text input on and off for the game.
 */
#include <SDL.h>

#include "platform/input/ScreenKeyboard.h"

namespace input {

void openScreenKeyboard() { SDL_StartTextInput(); }

void closeScreenKeyboard() { SDL_StopTextInput(); }

}  // namespace input
