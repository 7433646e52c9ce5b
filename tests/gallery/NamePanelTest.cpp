#include <gtest/gtest.h>

#include "gallery/NameRefusal.h"
#include "platform/input/Controls.h"
#include "platform/render/Image.h"
#include "tests/gallery/SaveScene.h"

namespace {

using gallerytest::SaveScene;

// The name panel of the game: a box with its field, and the warning that answers a refusal.
struct NamePanel {
    explicit NamePanel(SaveScene& s)
        : input(*s.nameLabel->gameObject().parent()),
          field(*input.getComponent<input::InputField>()),
          refusal(s.warning->addComponent<NameRefusal>()),
          message(s.m.engine->createObject("Text", s.warning).addComponent<render::Text>()) {
        refusal.box = &input;
        refusal.field = &field;
        refusal.message = &message;
        s.m.shot->nameField = &field;
        input.getComponent<render::Image>()->color = {176, 140, 235, 255};
    }
    engine::Color boxColour() const { return input.getComponent<render::Image>()->color; }

    engine::GameObject& input;
    input::InputField& field;
    NameRefusal& refusal;
    render::Text& message;
};

void openNamePanel(SaveScene& s) {
    s.m.shot->checker = true;
    s.m.shot->TakeScreenShot();
    s.frame();
}

// A refused name turns the box red and shakes it, with the reason for the parent; both go as
// soon as the name changes, and nothing is saved meanwhile.
TEST(NamePanel, ARefusalShakesTheBoxRedAndSaysWhyUntilTheNameChanges) {
    struct Case {
        const char* typed;
        const char* reason;
    };
    for (const Case c : {Case{"", "Type a name first"}, Case{"   ", "Type a name first"},
                         Case{"Anna", "This name is taken"}, Case{"a/b", "No / or \\ in a name"}}) {
        SCOPED_TRACE(c.typed);
        SaveScene s;
        s.m.cc->character = 1;
        NamePanel panel(s);
        s.save("Anna");
        openNamePanel(s);
        const float boxX = panel.input.localPosition.x;
        panel.field.setText(c.typed);
        s.m.shot->TakeScreenShotWithName();
        EXPECT_TRUE(s.warning->activeSelf());
        EXPECT_TRUE(s.namePanel->activeSelf());
        EXPECT_EQ(panel.message.text, c.reason);
        EXPECT_EQ(panel.boxColour(), panel.refusal.refusedColour);
        s.step(0.05);
        EXPECT_NE(panel.input.localPosition.x, boxX);  // shaking
        s.step(NameRefusal::kShakeSeconds);
        EXPECT_FLOAT_EQ(panel.input.localPosition.x, boxX);
        EXPECT_TRUE(s.warning->activeSelf());  // until the name changes
        EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);

        panel.field.setText(std::string(c.typed) + "x");
        s.frame();
        EXPECT_FALSE(s.warning->activeSelf());
        EXPECT_EQ(panel.boxColour(), (engine::Color{176, 140, 235, 255}));
    }
}

// Closing the panel mid-shake leaves the box where and as it was.
TEST(NamePanel, ClosingThePanelPutsTheBoxBack) {
    SaveScene s;
    s.m.cc->character = 1;
    NamePanel panel(s);
    openNamePanel(s);
    const float boxX = panel.input.localPosition.x;
    s.m.shot->TakeScreenShotWithName();
    s.step(0.05);
    s.namePanel->setActive(false);
    EXPECT_FLOAT_EQ(panel.input.localPosition.x, boxX);
    EXPECT_EQ(panel.boxColour(), (engine::Color{176, 140, 235, 255}));
}

// A new character's box starts empty; a reopened picture's holds its own name, so that Ok saves
// it over; after a new game or a sample it is empty again.
TEST(NamePanel, TheBoxOffersTheReopenedPicturesOwnNameOnly) {
    SaveScene s;
    s.m.cc->character = 1;
    NamePanel panel(s);
    s.save("Anna");
    openNamePanel(s);
    EXPECT_EQ(panel.field.text, "");
    s.m.shot->DisableSaved();

    s.loadWholeGallery();
    s.reopen("Girl1");
    openNamePanel(s);
    EXPECT_EQ(panel.field.text, "Anna");
    s.m.shot->TakeScreenShotWithName();
    s.step(ScreenShotTake::kRecordDelay + 1.0 / 60);
    s.finishWrites();
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);  // saved over
    EXPECT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?Anna");

    s.reopen("Girl1");
    s.m.gm->StartNewGame(1);
    openNamePanel(s);
    EXPECT_EQ(panel.field.text, "");
    s.reopen("Girl1");
    s.sampleGirl->getComponent<ClickDefault>()->defaltPic(1);
    openNamePanel(s);
    EXPECT_EQ(panel.field.text, "");
}

}  // namespace
