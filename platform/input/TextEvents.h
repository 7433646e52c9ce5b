#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace input {

// Typing that reaches the game from outside SDL's own keyboard handling (the browser page's text
// box, whose focus opens a phone's on-screen keyboard) is turned into the SDL events a keyboard
// makes, so that it takes the same way into the focused field as typed keys do.

// How a box's text changed, as a field that only appends and deletes at its end can follow:
// `erased` characters deleted from the end (each a backspace), then `typed` appended. An edit
// anywhere (an on-screen keyboard's correction of a word, a cursor moved back) is the text after
// the common beginning deleted and typed again.
struct TextChange {
    std::size_t erased = 0;
    std::string typed;
    bool operator==(const TextChange&) const = default;
};
TextChange textChange(std::string_view before, std::string_view after);

// The events for a change: one SDL_KEYDOWN of Backspace per erased character, then the typed
// text as SDL_TEXTINPUT events, each holding whole characters within SDL's event size.
std::vector<SDL_Event> eventsFor(const TextChange& change);
// A key press without its release (SDL_KEYDOWN), as the field reads Backspace and Enter.
SDL_Event keyDown(SDL_Keycode key);

}  // namespace input
