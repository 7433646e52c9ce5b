#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Letterbox.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace engine {
class SerialWorker;
}

union SDL_Event;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace render {

class Display;
class Image;
class SpriteRenderer;
class Text;

struct RendererOptions {
    std::string fontPath = TextCache::kDefaultFont;
    engine::Color clearColor{0, 0, 0, 255};
    // Texture memory that pictures not drawn lately may keep; beyond it the ones drawn longest
    // ago are freed (and decoded again when drawn again). 0: nothing is ever freed this way.
    std::size_t textureBudgetBytes = std::size_t{64} << 20;
    // Window frames are drawn straight into the window, scaled by the letterbox; false: into
    // the design-size frame first, which is then copied into the window.
    bool drawIntoWindow = true;
    // Pictures are decoded on a worker thread and drawn from the frame after they are ready;
    // false: on the frame that first draws them.
    bool decodeOffFrame = true;
};

// Draws the engine's screen tree with SDL2's accelerated renderer (SDL's software renderer when
// no accelerated one can be made, with one log line).
//
// Every frame it lists what the tree draws (see DrawOrder), leaving out what an opaque
// full-frame picture hides, and compares the list with the one on screen: a frame that changes
// nothing draws nothing. A changed frame is drawn straight into the window, letterboxed. The
// design-size frame (a texture) is drawn only when its pixels are read (captures, shots), from
// the list on screen, so a reader always sees what the player sees, at design resolution.
// Headless, that is the only drawing there is.
//
// It hooks itself into the engine's frames: LateUpdate places scroll bar handles, Draw draws.
// It also provides itself as the engine service render::Renderer. Create it after the Display
// and the Engine, destroy it before them; its hooks go with it. Created with a scene already
// loaded, it decodes that scene's first screen while it sets up the GPU.
class Renderer {
public:
    static engine::Result<std::unique_ptr<Renderer>> create(engine::Engine& engine, Display& display,
                                                            const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: lists the tree and shows the list in the window when it changed (or the
    // window lost its picture). The Draw hook calls it.
    void drawFrame();
    // The next frame is drawn again (into the window, and for the next read) even if nothing
    // changed.
    void invalidate();
    // The next frame draws every picture it shows, decoding on the frame what is not ready
    // (a capture reads it). The first frame of every scene is whole in the same way.
    void completeNextFrame() { completeNext_ = true; }
    // Window events: one that uncovers, resizes or resets the window invalidates it.
    void handle(const SDL_Event& event);

    // The last listed frame, RGBA8, top row first, width() x height(). Main thread only. False
    // (and the texture untouched) when the pixels cannot be read back.
    bool readPixels(engine::Texture& into);
    bool readPixels(std::vector<std::uint8_t>& rgba);
    // Into width() * height() * 4 bytes that the caller provides.
    bool readPixels(std::uint8_t* rgba);

    // Frees the textures of pictures and run-time pixels that no screen object's sprite refers
    // to (shown or hidden) and that are not on screen; they are loaded again when something
    // draws them. Returns how many.
    std::size_t releaseUnusedAssets();

    // Frames shown in the window; frames drawn at design size for reading; frames whose list
    // differed from the one before.
    std::uint64_t presentedFrames() const { return presented_; }
    std::uint64_t designFramesDrawn() const { return designDrawn_; }
    std::uint64_t changedFrames() const { return changed_; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool accelerated() const { return accelerated_; }
    const std::string& backend() const { return backend_; }
    const RendererOptions& options() const { return options_; }
    TextureCache& textures() { return *textures_; }
    TextCache& texts() { return *texts_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    struct Placement;
    struct Drawable;
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
    };

    Renderer(engine::Engine& engine, Display& display, const RendererOptions& options);
    void prefetchFirstScreen();
    bool mayCoverFrame(const Drawable& d) const;
    void adoptFirstScreen();
    engine::Status init();
    void installHooks();
    void placeScrollbars();

    // Listing a frame.
    void collectDrawables();
    void buildList();
    void collect(engine::GameObject& object);
    void collectObject(engine::GameObject& object);
    void clipTo(const engine::GameObject& object);
    void resolve(const Drawable& drawable);
    void drawImage(const Image& image, const Placement& at);
    void drawSpriteLayer(const SpriteRenderer& layer, const Placement& at);
    void drawText(const Text& text, const Placement& at);
    void drawTiled(const TextureView& view, const SDL_Rect& src, const Placement& at,
                   float w, float h, float offsetX, float offsetY);
    void drawPart(const TextureView& view, const SDL_Rect& src, const Placement& at, float x,
                  float y, float w, float h);
    void drawQuad(const TextureView& view, const SDL_Rect& src, const Placement& at,
                  float x, float y, float w, float h);
    void tint(const TextureView& view, engine::Color color);

    // Drawing a listed frame.
    bool showsWindow() const;
    void presentWindow();
    bool drawDesignFrame();
    void submit(const Letterbox& box, bool bars);

    engine::Engine& engine_;
    Display& display_;
    RendererOptions options_;
    int width_;
    int height_;
    SDL_Surface* memorySurface_ = nullptr;  // headless without a window
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    bool accelerated_ = false;
    std::string backend_;
    // Decodes pictures for the texture cache; it is stopped before the cache goes.
    std::unique_ptr<engine::SerialWorker> decoder_;
    // The first screen's pictures, decoded while the GPU was set up (see prefetchFirstScreen).
    using Prefetched = std::vector<std::pair<std::string, TextureCache::Decoded>>;
    std::shared_ptr<Prefetched> firstScreen_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;

    // The frame being listed: its drawables in drawing order, then their draws. The tint
    // applies to the draws queued after it is set.
    std::vector<Drawable> drawables_;
    std::vector<DrawCommand> commands_;
    engine::Color tint_;
    bool blend_ = true;
    // The clip of the drawables listed now: the rectangle of the innermost RectMask around them.
    bool clipped_ = false;
    Clip clip_;

    // The frame on screen, and whether the window and the design-size frame show it.
    std::vector<DrawCommand> shown_;
    bool windowCurrent_ = false;
    bool frameCurrent_ = false;
    int windowW_ = 0, windowH_ = 0;  // output size the window was last drawn at
    std::uint64_t sceneLoads_ = 0;
    bool completeNext_ = true;
    std::uint64_t presented_ = 0;
    std::uint64_t designDrawn_ = 0;
    std::uint64_t changed_ = 0;

    // The engine keeps hooks for its whole life; they reach the renderer only through this.
    std::unique_ptr<engine::FrameHooks> hooks_;
};

}  // namespace render
