#pragma once

namespace engine {
class GameObject;
}

// An option tile as the screen controller's lock overlays see it. The tiles are the editor's
// (ActiveSelectionImage) and the overlays over them the screen controller's: a reward reaches the
// tile under its overlay through this, so the screen controller builds on no editor class.
class OptionTile {
public:
    // The option the tile applies, and its selection ring (null when the layout set none).
    virtual int optionNumber() const = 0;
    virtual engine::GameObject* selectionRing() const = 0;
    // Shows the option on the layers the layout draws (the faces' brows and noses, the boy's),
    // as a tap on the tile would, without the tile's other calls.
    virtual void showLayoutDrawnOption() = 0;

protected:
    ~OptionTile() = default;
};
