/*
 * Checks which object a point on the screen lands on, by building small scenes in code and asking
 * the pointer's hit test for the topmost taker. Each row of the table holds a function that fills
 * an empty scene, a point, and the name of the object that should win. One loop runs the rows,
 * giving each its own engine so that nothing carries over. A second test checks which event kinds
 * some component types declare, which is separate from being hit.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/input/HitTest.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::Vec2;
using render::CanvasMode;

namespace {

// One row of the table. The build function gets a fresh InputTest and keeps no references, since
// the objects belong to that scene and are looked up again only by name.
struct HitCase {
    const char* name;
    std::function<void(InputTest&)> build;
    Vec2 point;
    const char* expected;  // nullptr: nothing
};

// Rectangles are given by centre and size in world units, for children too, so a child's numbers
// are not offsets from its parent. An image at (100, 100) of 100 x 100 covers 50 to 150 on both
// axes. Where several objects cover the point, the order of creation within a parent matters.
const HitCase kHitCases[] = {
    {"later sibling over earlier",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         // B covers 70 to 170 and A 50 to 150, so (110, 110) is in both and the later one wins.
         // The next case builds the same scene but asks at (55, 55), which only A covers.
         t.image("B", &c, 120, 120, 100, 100);
     },
     {110, 110}, "B"},
    {"earlier sibling where only it lies",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         t.image("B", &c, 120, 120, 100, 100);
     },
     {55, 55}, "A"},
    {"child over parent",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& p = t.image("P", &c, 500, 500, 400, 400);
         t.image("Kid", &p, 500, 500, 50, 50);
     },
     {505, 495}, "Kid"},
    {"parent around its child",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& p = t.image("P", &c, 500, 500, 400, 400);
         // The child covers 475 to 525, so (650, 650) is outside it but still within the parent's
         // 300 to 700.
         t.image("Kid", &p, 500, 500, 50, 50);
     },
     {650, 650}, "P"},
    {"a later sibling's child over an earlier sibling",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& a = t.box("A", &c, 0, 0, 0, 0);
         t.image("UnderA", &a, 300, 300, 200, 200);
         // UnderA is deeper in the tree than B, but its whole branch comes before B. Depth does
         // not lift an object over a later sibling of its ancestor.
         t.image("B", &c, 300, 300, 200, 200);
     },
     {300, 300}, "B"},
    {"hidden object ignored",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         // B is later and covers the same square, so it would win if it were active. The cases
         // below use the same arrangement: A is the answer only when the upper object is passed
         // over.
         t.image("B", &c, 100, 100, 100, 100).setActive(false);
     },
     {100, 100}, "A"},
    {"child of a hidden parent ignored",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         auto& p = t.box("P", &c, 100, 100, 100, 100);
         t.image("Kid", &p, 100, 100, 100, 100);
         // Only the parent is switched off. Kid's own flag stays on, so the hit test has to
         // respect the state of the ancestors.
         p.setActive(false);
     },
     {100, 100}, "A"},
    {"image that is no raycast target lets taps through",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         t.image("Glass", &c, 100, 100, 100, 100).getComponent<render::Image>()->raycastTarget = false;
     },
     {100, 100}, "A"},
    {"disabled image lets taps through",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         t.image("Off", &c, 100, 100, 100, 100).getComponent<render::Image>()->setEnabled(false);
     },
     {100, 100}, "A"},
    {"text label alone takes nothing",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         t.box("Label", &c, 100, 100, 100, 100).addComponent<render::Text>();
     },
     {100, 100}, "A"},
    {"a component that receives the pointer takes hits without an image",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("A", &c, 100, 100, 100, 100);
         // This box has no image. It is hit because TapProbe answers true from receivesPointer,
         // unlike the Text in the case above.
         t.box("Handler", &c, 100, 100, 100, 100).addComponent<TapProbe>();
     },
     {100, 100}, "Handler"},
    {"overlay canvas over sprite layers listed after it",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("Ui", &c, 540, 960, 200, 200);
         // With no parent, this object lies outside the canvas. It is created last, so creation
         // order alone would put it on top; the overlay canvas still comes first.
         t.box("Sprite", nullptr, 540, 960, 200, 200).addComponent<TapProbe>();
     },
     {540, 960}, "Ui"},
    {"sprite layers over a camera canvas listed after them",
     [](InputTest& t) {
         t.box("Sprite", nullptr, 540, 960, 200, 200).addComponent<TapProbe>();
         auto& c = t.canvas("Cam", CanvasMode::Camera);
         t.image("Behind", &c, 540, 960, 200, 200);
     },
     {540, 960}, "Sprite"},
    {"camera canvas where nothing covers it",
     [](InputTest& t) {
         t.box("Sprite", nullptr, 540, 960, 200, 200).addComponent<TapProbe>();
         auto& c = t.canvas("Cam", CanvasMode::Camera);
         // Behind covers 240 to 840 across and 660 to 1260 down, while Sprite covers only 440 to
         // 640 and 860 to 1060. The point (300, 700) is therefore in Behind alone.
         t.image("Behind", &c, 540, 960, 600, 600);
     },
     {300, 700}, "Behind"},
    {"later overlay canvas over earlier one",
     [](InputTest& t) {
         auto& a = t.canvas("C1", CanvasMode::Overlay);
         t.image("First", &a, 540, 960, 200, 200);
         auto& b = t.canvas("C2", CanvasMode::Overlay);
         t.image("Second", &b, 540, 960, 200, 200);
     },
     {540, 960}, "Second"},
    {"canvas with the higher sorting order over a later one",
     [](InputTest& t) {
         auto& a = t.canvas("C1", CanvasMode::Overlay);
         // Without this the later canvas would win, as in the case before; the sorting order is
         // compared ahead of creation order.
         a.getComponent<render::Canvas>()->sortingOrder = 5;
         t.image("Raised", &a, 540, 960, 200, 200);
         auto& b = t.canvas("C2", CanvasMode::Overlay);
         t.image("Plain", &b, 540, 960, 200, 200);
     },
     {540, 960}, "Raised"},
    {"sprite layer with the higher sorting order over a later one",
     [](InputTest& t) {
         auto& a = t.box("Front", nullptr, 540, 960, 200, 200);
         // The renderer supplies the sorting order and the probe makes the object take hits, so
         // both are needed here.
         a.addComponent<render::SpriteRenderer>().sortingOrder = 2;
         a.addComponent<TapProbe>();
         auto& b = t.box("Back", nullptr, 540, 960, 200, 200);
         b.addComponent<render::SpriteRenderer>();
         b.addComponent<TapProbe>();
     },
     {540, 960}, "Front"},
    {"an image outside any canvas is not drawn and takes nothing",
     [](InputTest& t) {
         auto& c = t.canvas("Cam", CanvasMode::Camera);
         t.image("Behind", &c, 540, 960, 200, 200);
         t.image("Stray", nullptr, 540, 960, 200, 200);
     },
     {540, 960}, "Behind"},
    {"rectangle scaled by its parent",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& p = t.box("Scaled", &c, 500, 500, 0, 0);
         // The child's size is multiplied by the parent's scale, so it covers 400 to 600. Unscaled
         // it would end at 550 and (590, 590) would miss.
         p.localScale = {2, 2, 1};
         t.image("Big", &p, 500, 500, 100, 100);  // 200 x 200 on the screen
     },
     {590, 590}, "Big"},
    {"rotated rectangle",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& bar = t.image("Bar", &c, 500, 500, 400, 20);
         // The point (500, 650) is 150 below the centre, which only the turned bar reaches;
         // unturned it covers just 490 to 510 on that axis.
         bar.localRotation = 90;  // now 20 wide and 400 high
     },
     {500, 650}, "Bar"},
    {"rotated rectangle misses off its turned extent",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         auto& bar = t.image("Bar", &c, 500, 500, 400, 20);
         // The point lies inside the unturned 300 to 700 width, so a test that ignored the
         // rotation would wrongly report Bar.
         bar.localRotation = 90;
     },
     {650, 500}, nullptr},
    {"scroll view content outside the view is clipped",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         t.image("Header", &c, 540, 150, 1080, 300);
         auto& view = t.box("View", &c, 540, 900, 1080, 1000);
         auto& content = t.box("Content", &view, 540, 900, 1080, 1000);
         // The view covers 400 to 1400 down the screen, and the tile 0 to 300, wholly outside it.
         // The view comes after Header, so without clipping the tile would win.
         view.addComponent<input::ScrollRect>().content = &content;
         t.image("TileAboveView", &content, 540, 150, 1080, 300);  // scrolled up under the header
     },
     {540, 150}, "Header"},
    {"zero-sized object takes nothing",
     [](InputTest& t) {
         auto& c = t.canvas("C", CanvasMode::Overlay);
         // The point is exactly on the centre, where a bounds check that includes its edges would
         // accept even an empty rectangle.
         t.image("Dot", &c, 100, 100, 0, 0);
     },
     {100, 100}, nullptr},
};

TEST(HitTest, TopmostObjectThatTakesThePointer) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        InputTest t;
        c.build(t);
        // No frame runs between building and asking, so the answer comes from the scene just as
        // the row built it.
        engine::GameObject* hit = t.pointer.hitTest(c.point);
        if (!c.expected) {
            // The streamed name is evaluated only when the check fails, which is when hit is not
            // null.
            EXPECT_EQ(hit, nullptr) << hit->name();
        } else {
            // A failure here leaves the whole test, so the rows after it do not run.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->name(), c.expected);
        }
    }
}

// The engine reads from each type's declared callbacks which events it handles, so that each
// kind of event bubbles on its own.
TEST(HitTest, HandledKindsComeFromTheOverriddenCallbacks) {
    using Kinds = std::pair<bool, bool>;
    // A button declares presses but not drags, and a scroll view the reverse, so a drag that
    // starts on a button inside a list can pass up to the list.
    EXPECT_EQ(Kinds(input::Button::staticType().handlesPress, input::Button::staticType().handlesDrag),
              Kinds(true, false));
    EXPECT_EQ(Kinds(input::ScrollRect::staticType().handlesPress, input::ScrollRect::staticType().handlesDrag),
              Kinds(false, true));
    EXPECT_EQ(Kinds(TapProbe::staticType().handlesPress, TapProbe::staticType().handlesDrag), Kinds(true, false));
    EXPECT_EQ(Kinds(DragProbe::staticType().handlesPress, DragProbe::staticType().handlesDrag),
              Kinds(false, true));  // protected overrides count
    // An image can be hit yet handles neither kind, so what lands on it has to bubble to a parent.
    EXPECT_EQ(Kinds(render::Image::staticType().handlesPress, render::Image::staticType().handlesDrag),
              Kinds(false, false));
}

}  // namespace
