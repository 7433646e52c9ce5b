#pragma once

#include "platform/engine/TypeBuilder.h"

namespace render {

// Fits a root object laid out for a design frame (referenceResolution) to the screen: the frame
// is scaled uniformly by the smaller of the two ratios screen / design, so that it matches the
// screen's width or its height, whichever fits, and is centred; the root's rectangle becomes the
// whole screen in design units. Objects below it with an Anchor then follow the screen's edges
// and centre, so a screen of any shape is filled.
//
// It fits when it starts and at every layout pass (fitToScreen), and reads the screen size from
// the engine's settings.
class CanvasScaler : public engine::ComponentOf<CanvasScaler> {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    static void describe(engine::TypeBuilder<CanvasScaler>& t);

    engine::Vec3 referenceResolution{1080, 1920, 0};  // x, y
    // The widest shape (width / height) the layout is made for; 0: any. On a wider screen (a
    // landscape window) the root's rectangle is a column of this shape in the screen's middle,
    // so a portrait game stays portrait; a Pillarbox fills the sides.
    float widestShape = 0;

    // The design frame's scale on a screen of that size.
    float scaleFor(int screenWidth, int screenHeight) const;
    // The width of the screen that the layout takes: all of it, or the column of widestShape.
    float usedWidth(int screenWidth, int screenHeight) const;
    // Places the root for the current screen, then lets every anchor below it follow.
    void fit();

protected:
    void awake() override;
    void start() override;

private:
    engine::Vec3 layoutScale_{1, 1, 1};
};

// Fits every active CanvasScaler; the layout pass runs it before anything is laid out in the
// fitted rectangles.
void fitToScreen(engine::Engine& engine);

}  // namespace render
