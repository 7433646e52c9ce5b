#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/FrameCosts.h"
#include "platform/engine/Log.h"
#include "platform/engine/Result.h"

namespace engine {
class LateAssets;
class SerialWorker;
}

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

// A texture on the GPU and the picture it shows; texture null when there is nothing to draw.
// Drawing skips what lies outside `coverage` (most of a clothing layer is transparent) and
// draws opaque pictures without blending, which is what keeps a frame cheap on a renderer that
// rasterises on the CPU. A picture file's texture holds only its covered part: texture pixel
// (0, 0) is picture pixel (originX, originY).
struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of the picture
    int height = 0;
    PictureCoverage coverage;
    int originX = 0, originY = 0;
    // Tells this texture's contents from any other's, even from a freed texture's whose
    // address was reused: a draw list that names the same stamps shows the same pixels.
    std::uint64_t stamp = 0;
};

// Numbers the textures of one renderer (see TextureView::stamp).
class TextureStamps {
public:
    std::uint64_t next() { return ++last_; }

private:
    std::uint64_t last_ = 0;
};

// The renderer's textures: picture files under <assets>/pictures (decoded on first use, by
// name) and run-time pixels (engine::Texture, uploaded again whenever their version changes).
// Run-time textures are held weakly: their GPU copy goes when the last owner of the pixels
// lets go. Textures not drawn lately are freed once the cache holds more than its budget; they
// load again when something draws them.
//
// With a decoding worker, a picture's file is read and decoded there and its texture made on
// the main thread when the result comes back (at the start of a frame); until then the
// picture draws nothing. Without one, or while `waitForPictures` is on, it is decoded at once.
class TextureCache {
public:
    // `decoder` (may be null) delivers into the cache: stop it (destroy it) before the cache.
    TextureCache(SDL_Renderer* renderer, std::string picturesDir, engine::Log& log,
                 engine::SerialWorker* decoder = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture, asked for from the decoder on first use (decoded at once without
    // one). A file that cannot be loaded (missing, not a PNG file, beyond the limits of
    // PictureHeader.h, damaged) gives an empty view and one log line naming it, the first time
    // only. Each use counts as drawing the texture in the current frame.
    TextureView picture(const std::string& name);
    // On: pictures are decoded at once, after the decoder has handed over every picture asked
    // of it so far. For frames that must be whole (the first of a scene, a captured one).
    void waitForPictures(bool on);
    // A picture file decoded, reduced to its covered part. decode() runs on any thread;
    // adopt() makes the texture, on the main thread (a failure is logged once and remembered).
    struct Decoded {
        engine::Status outcome;  // a failure when it could not be decoded
        bool refused = false;    // by its header, before decoding
        int width = 0, height = 0;
        PictureCoverage coverage;
        int cropW = 1, cropH = 1;
        std::vector<std::uint8_t> crop;  // cropW x cropH RGBA8
    };
    static Decoded decode(const std::string& path);
    bool adopt(const std::string& name, Decoded& decoded);
    std::string pathOf(const std::string& name) const { return picturesDir_ + "/" + name; }

    // Pictures asked of the decoder whose texture is not made yet.
    std::size_t pendingPictures() const { return pending_.size(); }
    // Blocks until the decoder has decoded every picture asked of it so far; their textures
    // are made at the start of the next frame. For tools and tests.
    void waitForDecoder();
    TextureView runtime(const std::shared_ptr<engine::Texture>& texture);
    // The sprite's texture: its run-time pixels when it has them, otherwise its picture file.
    TextureView of(const engine::Sprite& sprite);
    // One white pixel: tinted, it fills rectangles with the same draw path as pictures.
    TextureView white() const { return white_; }

    // Ends the frame: frees the run-time textures whose owner is gone, then, while the cache
    // holds more than `budgetBytes` (0: no limit), the textures drawn longest ago, never one
    // drawn in this frame. Returns how many textures were freed.
    std::size_t endFrame(std::size_t budgetBytes);

    // Frees the pictures not named in `keepPictures` and the run-time textures that are not
    // in `keepTextures` or whose owner is gone, except those whose stamp is in `keepStamps`.
    // Returns how many textures were freed.
    std::size_t release(const std::unordered_set<std::string>& keepPictures,
                        const std::unordered_set<const engine::Texture*>& keepTextures,
                        const std::unordered_set<std::uint64_t>& keepStamps = {});
    // Frees the run-time textures whose owner is gone.
    std::size_t dropOrphans();

    bool holdsPicture(const std::string& name) const { return pictures_.count(name) != 0; }
    bool holdsRuntime(const engine::Texture* texture) const;
    std::size_t pictureCount() const { return pictures_.size(); }
    std::size_t runtimeCount() const { return runtime_.size(); }
    // Bytes of texture memory held (four a pixel), the white pixel aside.
    std::size_t bytes() const { return bytes_; }
    // Picture files decoded so far, each load counted (a freed picture drawn again counts again).
    std::size_t decodes() const { return decodes_; }
    TextureStamps& stamps() { return stamps_; }
    // Where the waits for pictures and the uploads are counted (the engine's frame costs).
    void setCosts(engine::FrameCosts* costs) { costs_ = costs; }
    // The pictures still on their way (null: none): until its file comes, such a picture draws
    // nothing, is not waited for, and its absence is no failure.
    void setLateAssets(engine::LateAssets* late) { late_ = late; }

private:
    struct PictureEntry {
        TextureView view;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    struct RuntimeEntry {
        std::weak_ptr<engine::Texture> owner;
        TextureView view;
        std::uint64_t version = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        bool onlyCopy = false;  // the owner gave its pixels up: never freed to fit the budget
    };

    bool onItsWay(const std::string& name);
    void request(const std::string& name);
    void finishPending();
    bool upload(RuntimeEntry& entry, engine::Texture& pixels);
    void free(PictureEntry& entry);
    void free(RuntimeEntry& entry);
    std::size_t trimTo(std::size_t budgetBytes);

    SDL_Renderer* renderer_;
    std::string picturesDir_;
    engine::Log& log_;
    engine::SerialWorker* decoder_;
    bool waiting_ = false;
    std::unordered_set<std::string> pending_;
    TextureStamps stamps_;
    TextureView white_;
    std::unordered_map<std::string, PictureEntry> pictures_;
    std::unordered_set<std::string> failed_;
    std::unordered_map<const engine::Texture*, RuntimeEntry> runtime_;
    std::uint64_t frame_ = 1;
    engine::FrameCosts* costs_ = nullptr;
    engine::LateAssets* late_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t decodes_ = 0;
};

}  // namespace render
