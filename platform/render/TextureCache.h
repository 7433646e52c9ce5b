#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

// The part of a picture that holds any visible pixel, and whether all of it is opaque.
struct PictureCoverage {
    int x = 0, y = 0, w = 0, h = 0;  // bounding box of the pixels with alpha > 0
    bool opaque = false;             // every pixel has alpha 255

    // Of tightly packed RGBA8 pixels.
    static PictureCoverage of(const std::uint8_t* rgba, int width, int height, int pitch);
};

// A texture on the GPU and its size in pixels; texture null when there is nothing to draw.
// Drawing skips what lies outside `coverage` (most of a clothing layer is transparent) and
// draws opaque pictures without blending, which is what keeps a frame cheap on a renderer that
// rasterises on the CPU.
struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    PictureCoverage coverage;
};

// The renderer's textures: picture files under <assets>/pictures (decoded once, by name) and
// run-time pixels (engine::Texture, uploaded again whenever their version changes). Run-time
// textures are held weakly: their GPU copy goes when the last owner of the pixels lets go.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::string picturesDir, engine::Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads on first use. A file that cannot be loaded (missing, not a PNG file, beyond the
    // limits of PictureHeader.h, damaged) gives an empty view and one log line naming it, the
    // first time only.
    TextureView picture(const std::string& name);
    TextureView runtime(const std::shared_ptr<engine::Texture>& texture);
    // The sprite's texture: its run-time pixels when it has them, otherwise its picture file.
    TextureView of(const engine::Sprite& sprite);
    // One white pixel: tinted, it fills rectangles with the same draw path as pictures.
    TextureView white() const { return white_; }

    // Frees the pictures not named in `keepPictures` and the run-time textures that are not
    // in `keepTextures` or whose owner is gone. Returns how many textures were freed.
    std::size_t release(const std::unordered_set<std::string>& keepPictures,
                        const std::unordered_set<const engine::Texture*>& keepTextures);
    // Frees the run-time textures whose owner is gone.
    std::size_t dropOrphans();

    bool holdsPicture(const std::string& name) const { return pictures_.count(name) != 0; }
    bool holdsRuntime(const engine::Texture* texture) const;
    std::size_t pictureCount() const { return pictures_.size(); }
    std::size_t runtimeCount() const { return runtime_.size(); }

private:
    struct RuntimeEntry {
        std::weak_ptr<engine::Texture> owner;
        TextureView view;
        std::uint64_t version = 0;
    };

    TextureView load(const std::string& name);
    bool upload(RuntimeEntry& entry, const engine::Texture& pixels);

    SDL_Renderer* renderer_;
    std::string picturesDir_;
    engine::Log& log_;
    TextureView white_;
    std::unordered_map<std::string, TextureView> pictures_;
    std::unordered_set<std::string> failed_;
    std::unordered_map<const engine::Texture*, RuntimeEntry> runtime_;
};

}  // namespace render
