/*
 * Show writes the active flags of the layer's children and shown reads them back, so those flags
 * are the only record of the choice and there is no stored number to keep in step with them.
 */
#include "editor/LayerSwitch.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void LayerSwitch::describe(engine::TypeBuilder<LayerSwitch>& t) {
    t.property("shown", &LayerSwitch::shown).method("Show", &LayerSwitch::Show);
}

void LayerSwitch::Show(int picture) {
    const engine::GameObject& layer = gameObject();
    // Signed, so that a picture of -1 compares as below the count; against an unsigned count it
    // would turn into a huge number.
    const auto count = static_cast<long long>(layer.childCount());
    if (picture < kNone || picture >= count) {
        engine().log().write("LayerSwitch: " + layer.path() + " has no picture " + std::to_string(picture) +
                             " (it has " + std::to_string(count) + "); it keeps what it shows");
        return;
    }
    // For kNone no index matches, so the same loop hides every child. With 4 children and picture
    // 2, child 2 goes on and 0, 1 and 3 go off.
    for (std::size_t i = 0; i < layer.childCount(); ++i)
        layer.child(i)->setActive(static_cast<int>(i) == picture);
}

int LayerSwitch::shown() const {
    const engine::GameObject& layer = gameObject();
    for (std::size_t i = 0; i < layer.childCount(); ++i)
        if (layer.child(i)->activeSelf()) return static_cast<int>(i);
    return kNone;
}
