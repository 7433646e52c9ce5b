#pragma once

#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

namespace platform {
class Prefs;
class PrefsBatch;
}  // namespace platform

// Keeps the boy's look with his saved pictures. The editor records no option for the boy: the
// layout dresses him by showing and hiding the pictures of his layers. So the look is kept as
// what the layout shows: for each layer of his figure (each child of `figure`, in order), which
// of its pictures is shown (a layer's pictures are its children; a layer without children is
// itself its only picture). It is a short text, one entry per layer, "-" for none:
// "2,0,-,1". A saved boy's look lives under the key kind + number + "Look" (Boy3Look), written
// in the same frame as his record.
//
// The background he was dressed on is part of his look too: one more entry after his layers
// says which picture of `background` (the background objects, its children) is shown. A look
// saved before it was kept has no such entry and leaves the background as it is.
class BoyLook : public engine::ComponentOf<BoyLook> {
public:
    static constexpr const char* kTypeName = "BoyLook";
    static void describe(engine::TypeBuilder<BoyLook>& t);

    engine::ObjectRef figure;
    engine::ObjectRef background;

    static constexpr const char* kCode = "Look";

    std::string look() const;
    // Shows the look; entries that do not fit the figure's layers (a layout changed since the
    // save) leave those layers as they are.
    void ShowLook(const std::string& look);
    // How many pictures each entry of a look can name, in look order (a part without pictures
    // of its own is its one picture).
    std::vector<std::size_t> pictureCounts() const;

    void save(platform::PrefsBatch& batch, int number) const;
    // Shows the saved look of the number; a save from before looks were kept changes nothing.
    void restore(platform::Prefs& prefs, int number);

private:
    // What the look lists, in order: the figure's layers, then the background.
    std::vector<engine::GameObject*> parts() const;
};
