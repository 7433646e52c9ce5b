#pragma once

#include "platform/engine/TypeBuilder.h"

// On a layer object whose children are its pictures, one object each (the boy's hair, the
// girl's nose, the backgrounds): shows one picture and hides the others, so that a tile or a
// new-game button chooses a picture with one binding ({"component": "LayerSwitch", "method":
// "Show", "arg": 3}) instead of a show or hide for every picture of the layer. Only the children
// change; the layer object keeps its own active flag.
class LayerSwitch : public engine::ComponentOf<LayerSwitch> {
public:
    static constexpr const char* kTypeName = "LayerSwitch";
    static constexpr int kNone = -1;
    static void describe(engine::TypeBuilder<LayerSwitch>& t);

    // Shows child `picture` and hides the others; kNone hides them all. A number the layer has
    // no child for changes nothing and writes one log line naming the layer: a stale or mistyped
    // binding leaves the figure as it was rather than bare.
    void Show(int picture);
    // The first shown child, or kNone when none is shown.
    int shown() const;
};
