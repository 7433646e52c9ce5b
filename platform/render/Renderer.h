#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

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
};

// Draws the engine's screen tree with SDL2's accelerated renderer (SDL's software renderer when
// no accelerated one can be made, with one log line) into a frame texture of the design size,
// then shows that frame letterboxed in the window. Headless, nothing is shown: the frame stays
// in its texture for captures.
//
// It hooks itself into the engine's frames: LateUpdate places scroll bar handles, Draw draws.
// It also provides itself as the engine service render::Renderer. Create it after the Display
// and the Engine, destroy it before them; its hooks go with it.
class Renderer {
public:
    static std::unique_ptr<Renderer> create(engine::Engine& engine, Display& display,
                                            const RendererOptions& options = {},
                                            std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: clears, draws the tree (see DrawOrder) and presents. The Draw hook calls it.
    void drawFrame();

    // The last drawn frame, RGBA8, top row first, width() x height(). Main thread only. False
    // (and the texture untouched) when the pixels cannot be read back.
    bool readPixels(engine::Texture& into);
    bool readPixels(std::vector<std::uint8_t>& rgba);
    // Into width() * height() * 4 bytes that the caller provides.
    bool readPixels(std::uint8_t* rgba);

    // Frees the textures of pictures and run-time pixels that no screen object's sprite refers
    // to (shown or hidden); they are loaded again when something draws them. Returns how many.
    std::size_t releaseUnusedAssets();

    int width() const { return width_; }
    int height() const { return height_; }
    bool accelerated() const { return accelerated_; }
    const std::string& backend() const { return backend_; }
    TextureCache& textures() { return *textures_; }
    TextCache& texts() { return *texts_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    struct Placement;
    struct DrawCommand;

    Renderer(engine::Engine& engine, Display& display, const RendererOptions& options);
    bool init(std::string* error);
    void installHooks();
    void placeScrollbars();

    void drawTree(engine::GameObject& object);
    void drawObject(engine::GameObject& object);
    void clipTo(const engine::GameObject& object);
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
    void submit();
    void present();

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
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    // A frame's draws are queued first, so that what an opaque full-frame picture hides is
    // never drawn. The tint applies to the draws queued after it is set.
    std::vector<DrawCommand> commands_;
    engine::Color tint_;
    bool blend_ = true;
    // The clip of the drawables queued now: the rectangle of the innermost RectMask around them.
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool clipped_ = false;
    Clip clip_;
    // The engine keeps hooks for its whole life; they reach the renderer only through this.
    std::unique_ptr<engine::FrameHooks> hooks_;
};

}  // namespace render
