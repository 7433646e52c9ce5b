#include <gtest/gtest.h>

#include <string>

#include "platform/input/TextEvents.h"

namespace {

using input::TextChange;

TEST(TextEvents, ChangeOfABoxIsBackspacesThenTyping) {
    struct Case {
        const char* before;
        const char* after;
        TextChange expected;
    };
    const Case cases[] = {
        {"", "", {0, ""}},
        {"Mi", "Mia", {0, "a"}},                      // a key
        {"Mia", "Mi", {1, ""}},                       // backspace
        {"", "Mia", {0, "Mia"}},                      // a word at once (a suggestion taken)
        {"Mia ann", "Mia Anna", {3, "Anna"}},         // a keyboard's correction of the last word
        {"Mxa", "Mia", {2, "ia"}},                    // an edit inside: the rest is typed again
        {"Mia", "", {3, ""}},                         // cleared
        {"A\xC3\xB1" "a", "A\xC3\xB1", {1, ""}},      // Aña to Añ: one character, two bytes
        {"A\xC3\xB1", "A\xC3\xB3", {1, "\xC3\xB3"}},  // ñ to ó share their first byte, not a character
        {"a\xF0\x9F\x98\x80", "a", {1, ""}},          // an emoji is one backspace
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::textChange(c.before, c.after), c.expected) << c.before << " -> " << c.after;
}

TEST(TextEvents, EventsHoldWholeCharactersWithinSdlsTextEvent) {
    std::string typed;
    for (int i = 0; i < 20; ++i) typed += "\xC3\xA9";  // 40 bytes of é
    typed += "\xF0\x9F\x98\x80" "end";
    const std::vector<SDL_Event> events = input::eventsFor({2, typed});
    ASSERT_GE(events.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].type, SDL_KEYDOWN);
        EXPECT_EQ(events[i].key.keysym.sym, SDLK_BACKSPACE);
    }
    std::string joined;
    for (std::size_t i = 2; i < events.size(); ++i) {
        ASSERT_EQ(events[i].type, SDL_TEXTINPUT);
        const std::string chunk = events[i].text.text;
        EXPECT_FALSE(chunk.empty());
        EXPECT_LT(chunk.size(), sizeof events[i].text.text);
        // A chunk never ends inside a character: the next one starts with a lead byte.
        if (i + 1 < events.size()) {
            EXPECT_NE(events[i + 1].text.text[0] & 0xC0, 0x80);
        }
        joined += chunk;
    }
    EXPECT_EQ(joined, typed);
    EXPECT_TRUE(input::eventsFor({}).empty());
}

}  // namespace
