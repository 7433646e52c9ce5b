#include <gtest/gtest.h>

#include "platform/render/Pillarbox.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::Color;
using engine::GameObject;

namespace {

// A landscape screen: the two sides of a portrait column, and two shades of the game that dim
// the column behind a dialog, one inside a hidden group.
class PillarboxShades : public InputTest, public ::testing::Test {
protected:
    static constexpr Color kSide{226, 196, 214, 255};

    GameObject& root = box("Surround", nullptr, 0, 0, 0, 0);
    GameObject& left = image("Left", &root, 0, 0, 0, 0);
    GameObject& right = image("Right", &root, 0, 0, 0, 0);
    GameObject& panel = image("Panel", nullptr, 540, 960, 1080, 1920);
    GameObject& group = box("Group", nullptr, 540, 960, 1080, 1920);
    GameObject& message = image("Message", &group, 540, 960, 1080, 1920);
    render::Pillarbox* pillarbox = nullptr;

    PillarboxShades() {
        eng.settings().displayWidth = 1366;
        eng.settings().displayHeight = 768;
        for (GameObject* side : {&left, &right}) side->getComponent<render::Image>()->color = kSide;
        panel.getComponent<render::Image>()->color = {0, 0, 0, 140};
        message.getComponent<render::Image>()->color = {0, 0, 0, 60};
        panel.setActive(false);
        group.setActive(false);
        pillarbox = &root.addComponent<render::Pillarbox>();
        pillarbox->left = &left;
        pillarbox->right = &right;
        pillarbox->dimmers = {&panel, &message};
        frames(1);
    }

    Color sides() const {
        const Color l = left.getComponent<render::Image>()->color;
        EXPECT_EQ(l, right.getComponent<render::Image>()->color);
        return l;
    }
};

TEST_F(PillarboxShades, TheSidesTakeTheShadeOfTheShownDimmersAndComeBackAfter) {
    ASSERT_TRUE(left.activeSelf()) << "a landscape screen has sides";
    EXPECT_EQ(sides(), kSide);

    panel.setActive(true);
    frames(1);
    // 140 of 255 taken away, as the shade does to the column: 115/255 of each channel is left.
    EXPECT_EQ(sides(), (Color{102, 88, 97, 255}));

    message.setActive(true);
    frames(1);
    EXPECT_EQ(sides(), (Color{102, 88, 97, 255})) << "a shade inside a hidden group dims nothing";
    group.setActive(true);
    frames(1);
    EXPECT_EQ(sides(), (Color{78, 68, 74, 255})) << "two shades over each other darken twice";

    panel.setActive(false);
    group.setActive(false);
    frames(1);
    EXPECT_EQ(sides(), kSide);
}

}  // namespace
