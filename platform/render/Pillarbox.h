#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

// Fills the sides of a screen that is wider than the game's widest shape (a landscape window
// showing a portrait game): `left` and `right`, two objects under a root drawn over the game,
// cover the screen from its edges to the column that the fitted canvases take (CanvasScaler's
// widestShape), so nothing the game draws past the column shows. On a screen that is not wider
// they are hidden. It places them in screen pixels, its root at the origin, every frame.
//
// `dimmers` are the game's shades: full-screen images in a see-through colour that dim the
// column behind a dialog. The sides lie over them, so while some are shown the sides' images
// take the same shade (each shown dimmer darkens by its alpha, as it does the column) and the
// whole screen dims together.
class Pillarbox : public engine::ComponentOf<Pillarbox> {
public:
    static constexpr const char* kTypeName = "Pillarbox";
    static void describe(engine::TypeBuilder<Pillarbox>& t);

    engine::ObjectRef left;
    engine::ObjectRef right;
    float widestShape = 0.75f;
    std::vector<engine::ObjectRef> dimmers;

    // Places the sides for the screen as it is now, in the shade of the dimmers shown now.
    void fit();

protected:
    void start() override;
    void update() override { fit(); }

private:
    // What is left of the sides' light under the shown dimmers: 1 with none shown.
    float light() const;
    void shade(engine::GameObject* side, std::size_t index, float light);

    // The sides' own image colours, taken at start.
    std::vector<engine::Color> ownColours_;
};

}  // namespace render
