#include <gtest/gtest.h>

#include <string>

#include "platform/input/SdlInput.h"
#include "platform/input/TextEvents.h"
#include "platform/render/Text.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;

namespace {

// A name panel: a field with its label and placeholder, and something else to tap.
class NameField : public InputTest, public ::testing::Test {
protected:
    GameObject& ui = canvas("Canvas", render::CanvasMode::Overlay);
    GameObject& fieldObject = image("Input", &ui, 540, 900, 800, 120);
    input::InputField& field = fieldObject.addComponent<input::InputField>();
    GameObject& labelObject = box("Label", &fieldObject, 540, 900, 780, 100);
    render::Text& label = labelObject.addComponent<render::Text>();
    GameObject& placeholder = box("Placeholder", &fieldObject, 540, 900, 780, 100);
    GameObject& elsewhere = image("Elsewhere", &ui, 540, 1500, 300, 300);
    GameObject& doneObject = box("Done", nullptr, 0, 0, 0, 0);
    TapProbe& done = doneObject.addComponent<TapProbe>();

    void SetUp() override {
        field.textComponent = &label;
        field.placeholder = &placeholder;
        field.onEndEdit = {{&doneObject, "TapProbe", "Count", 1, {}}};
        frames(1);
    }
    void focusByTap() {
        scripted.tapObject(fieldObject);
        runUntilIdle();
    }
};

TEST_F(NameField, TapFocusesTypingAppendsAndBackspaceRemovesWholeCharacters) {
    EXPECT_TRUE(placeholder.activeSelf());
    field.insertText("x");  // not focused: the keys go nowhere
    EXPECT_EQ(field.text, "");

    focusByTap();
    ASSERT_TRUE(field.focused);
    const std::string n = "\xC3\xB1";         // ñ, two bytes
    const std::string face = "\xF0\x9F\x98\x80";  // 😀, four bytes
    field.insertText("A" + n);
    field.insertText("a" + face);
    EXPECT_EQ(field.text, "A" + n + "a" + face);
    EXPECT_EQ(label.text, field.text);
    EXPECT_FALSE(placeholder.activeSelf());

    const std::string afterEachBackspace[] = {"A" + n + "a", "A" + n, "A", "", ""};
    for (const std::string& expected : afterEachBackspace) {
        field.deleteBackward();
        EXPECT_EQ(field.text, expected);
    }
    EXPECT_TRUE(placeholder.activeSelf());
    EXPECT_EQ(label.text, "");
}

TEST_F(NameField, LimitCountsCharactersAndNeverSplitsOne) {
    field.characterLimit = 3;
    focusByTap();
    field.insertText("ab");
    field.insertText("\xC3\xA7" "de");  // çde: only the ç fits
    EXPECT_EQ(field.text, "ab\xC3\xA7");
    field.insertText("z");
    EXPECT_EQ(field.text, "ab\xC3\xA7");

    field.setText("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86");  // four three-byte characters
    EXPECT_EQ(field.text, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
}

// Text that does not fit is never cut without a word: the field's onLimit runs, once per
// stopped entry, and what fitted stays.
TEST_F(NameField, TextStoppedAtTheLimitRunsOnLimit) {
    GameObject& limitObject = box("Limit", nullptr, 0, 0, 0, 0);
    TapProbe& limit = limitObject.addComponent<TapProbe>();
    field.onLimit = {{&limitObject, "TapProbe", "Count", 1, {}}};
    field.characterLimit = 16;
    focusByTap();
    field.insertText("Princess Isabel");
    EXPECT_EQ(limit.counted, 0);
    field.insertText("la");
    EXPECT_EQ(field.text, "Princess Isabell");
    EXPECT_EQ(limit.counted, 1);
    field.insertText("a");
    EXPECT_EQ(limit.counted, 2);
    field.deleteBackward();
    field.insertText("l");  // fits again
    EXPECT_EQ(limit.counted, 2);

    scripted.type(field, "Princess Isabella");
    EXPECT_EQ(field.text, "Princess Isabell");
    EXPECT_EQ(limit.counted, 3);
    scripted.type(field, "Anna");
    EXPECT_EQ(limit.counted, 3);
}

// A field that has the keyboard shows a caret after its text; the caret is not part of it.
TEST_F(NameField, TheLabelDrawsACaretWhileTheFieldHasTheKeyboard) {
    EXPECT_FALSE(label.caret);
    focusByTap();
    EXPECT_TRUE(label.caret);
    field.insertText("Bo");
    EXPECT_EQ(label.text, "Bo");
    EXPECT_TRUE(label.caret);
    field.endEdit();
    EXPECT_FALSE(label.caret);
}

// A name box that takes the keyboard when it is shown: Backspace works at once.
TEST_F(NameField, AFieldThatFocusesOnShowTakesKeysWithoutATap) {
    field.focusOnShow = true;
    field.setText("Anna");
    fieldObject.setActive(false);
    fieldObject.setActive(true);
    EXPECT_TRUE(field.focused);
    field.deleteBackward();
    EXPECT_EQ(field.text, "Ann");
    fieldObject.setActive(false);
    EXPECT_FALSE(field.focused);
}

TEST_F(NameField, ControlCharactersAreDroppedAndMalformedBytesCountAsCharacters) {
    focusByTap();
    field.insertText("a\nb\tc\x7F");
    EXPECT_EQ(field.text, "abc");
    field.insertText("\xC3");  // half a character
    field.deleteBackward();
    EXPECT_EQ(field.text, "abc");
}

TEST_F(NameField, EnterOrATapElsewhereEndsTheEntry) {
    focusByTap();
    field.endEdit();
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 1);

    focusByTap();
    scripted.tapObject(fieldObject);  // tapping the field again keeps it
    runUntilIdle();
    EXPECT_TRUE(field.focused);
    scripted.tapObject(elsewhere);
    runUntilIdle();
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 2);
}

TEST_F(NameField, FocusMovesBetweenFieldsAndAHiddenFieldLosesIt) {
    GameObject& other = image("Other", &ui, 540, 300, 800, 120);
    auto& second = other.addComponent<input::InputField>();
    focusByTap();
    scripted.tapObject(other);
    runUntilIdle();
    EXPECT_TRUE(second.focused);
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 1);

    other.setActive(false);
    EXPECT_FALSE(second.focused);
}

TEST_F(NameField, ScriptedTypingSetsTheWholeTextAndEndsTheEntry) {
    field.characterLimit = 10;
    scripted.type(field, " a?b ");
    EXPECT_EQ(field.text, " a?b ");
    EXPECT_EQ(label.text, " a?b ");
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 1);
    scripted.type(field, "");
    EXPECT_EQ(label.text, "");
    EXPECT_TRUE(placeholder.activeSelf());
}

TEST_F(NameField, SdlKeyboardEventsReachTheFocusedField) {
    input::SdlInput sdl(eng, pointer, [](engine::Vec2 p) { return p; }, [] { return engine::Vec2{1080, 1920}; });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ann\xC3\xA9");
    EXPECT_FALSE(sdl.handle(text));  // nothing focused

    focusByTap();
    EXPECT_TRUE(sdl.handle(text));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(sdl.handle(key));
    EXPECT_EQ(field.text, "Ann");
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(sdl.handle(key));
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 1);
}

// A phone's keyboard types into the page's box, whose every change reaches the field as keys:
// the field ends up holding what the box shows, corrections and limit included.
TEST_F(NameField, ChangesOfThePagesBoxReachTheFieldAsKeys) {
    input::SdlInput sdl(eng, pointer, [](engine::Vec2 p) { return p; }, [] { return engine::Vec2{1080, 1920}; });
    field.characterLimit = 8;
    focusByTap();
    const char* box[] = {"M", "Mi", "Mia ann", "Mia Anna", "Mia Ann", "Mia Annabelle", "Mia", ""};
    const char* held[] = {"M", "Mi", "Mia ann", "Mia Anna", "Mia Ann", "Mia Anna", "Mia", ""};
    std::string before;
    for (std::size_t i = 0; i < std::size(box); ++i) {
        for (const SDL_Event& e : input::eventsFor(input::textChange(before, box[i]))) EXPECT_TRUE(sdl.handle(e));
        EXPECT_EQ(field.text, held[i]) << "box: " << box[i];
        before = field.text;  // the page's box is set to what the field holds
    }
    EXPECT_TRUE(sdl.handle(input::keyDown(SDLK_RETURN)));
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(done.counted, 1);
}

}  // namespace
