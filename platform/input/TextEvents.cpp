#include "platform/input/TextEvents.h"

#include <algorithm>
#include <cstring>

#include "platform/input/Utf8.h"

namespace input {

namespace {

// The byte length of the longest run of whole characters both texts begin with.
std::size_t commonStart(std::string_view a, std::string_view b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size()) {
        const std::size_t n = utf8::charLength(a, at);
        if (n != utf8::charLength(b, at) || a.substr(at, n) != b.substr(at, n)) break;
        at += n;
    }
    return at;
}

SDL_Event textInput(std::string_view chunk) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, chunk.data(), chunk.size());
    event.text.text[chunk.size()] = '\0';
    return event;
}

}  // namespace

TextChange textChange(std::string_view before, std::string_view after) {
    const std::size_t same = commonStart(before, after);
    return {utf8::length(before.substr(same)), std::string(after.substr(same))};
}

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

std::vector<SDL_Event> eventsFor(const TextChange& change) {
    std::vector<SDL_Event> events(change.erased, keyDown(SDLK_BACKSPACE));
    constexpr std::size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    const std::string_view typed = change.typed;
    std::size_t start = 0;
    while (start < typed.size()) {
        std::size_t end = start;
        // A character longer than the room (a malformed run counts byte by byte) cannot occur:
        // the longest is 4 bytes.
        while (end < typed.size() && end - start + utf8::charLength(typed, end) <= room)
            end += utf8::charLength(typed, end);
        events.push_back(textInput(typed.substr(start, end - start)));
        start = end;
    }
    return events;
}

}  // namespace input
