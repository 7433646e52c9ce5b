#pragma once

#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Drawable.h"

namespace render {

// A text label drawn in its object's rectangle.
class Text : public engine::ComponentOf<Text>, public Drawable {
public:
    static constexpr const char* kTypeName = "Text";
    static void describe(engine::TypeBuilder<Text>& t);

    std::string text;
    int fontSize = 48;
    engine::Color color{40, 40, 40, 255};
    std::string alignment = "center";  // "left", "center" or "right"
    // Draws a caret after the text (an input field that has the keyboard); not part of `text`.
    bool caret = false;
    // Text whose lines are taller than the rectangle is drawn smaller, so that it stays inside
    // (a long name under a gallery picture); otherwise it runs over above and below.
    bool shrinkToFit = false;

    void draw(Painter& painter, const Placement& at) const override;
};

}  // namespace render
