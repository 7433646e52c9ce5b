#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// Pixels in memory, RGBA8, row-major, top row first. The renderer uploads a texture when
// `version` changes and drops its copy when the last reference to the texture goes away.
// A texture that does not keep its pixels gives them up once they are uploaded, so that a
// picture shown for long (a gallery tile) is held once, by the GPU; its size stays. It cannot
// be uploaded again: its owner loads the picture anew when it needs it back.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
    bool keepPixels = true;

    bool empty() const { return width <= 0 || height <= 0; }
    void touch() { ++version; }
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// A picture: either a file under assets/pictures (`picture`) or pixels made at run time
// (`texture`), optionally a sub-rectangle of it (empty rect = the whole picture), with a pivot
// in 0..1 of the rectangle.
struct Sprite {
    std::string picture;
    std::shared_ptr<Texture> texture;
    RectF rect;
    Vec2 pivot{0.5f, 0.5f};

    bool empty() const { return picture.empty() && !texture; }
    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.picture == b.picture && a.texture == b.texture && a.rect == b.rect &&
               a.pivot == b.pivot;
    }
};

// A sound file under assets/sounds.
struct AudioClip {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
