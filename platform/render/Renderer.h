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
#include "platform/render/WindowPresenter.h"

namespace engine {
class SerialWorker;
}

union SDL_Event;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;

namespace render {

class Damage;
class Display;
class Drawable;
class Painter;

// What a read of the frame holds: the game's own frame (what captures and shares keep), or the
// screen as the player sees it, the views over the game (ads) on top (a script's shots).
enum class FrameContent { Game, Screen };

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
    // Where the window keeps its last frame (see WindowPresenter), a frame redraws and presents
    // only what changed; false: every changed frame is drawn whole and swapped in.
    bool keepWindowFrame = true;
    // Threads of a rasteriser that draws on the CPU (Mesa's llvmpipe, LP_NUM_THREADS), set before
    // the renderer starts unless the environment names them: 0 picks them for the frame size.
    int rasteriserThreads = 0;
    // A label of decimal digits on whole pixels is drawn from one texture per digit where that
    // gives the same pixels (TextCache::digitRun; while the window, if any, shows the frame
    // pixel for pixel), so a counter makes no texture each frame; false: every label is one
    // texture of its whole text.
    bool digitRuns = true;
};

// The rasteriser threads for frames of that many pixels on a machine with that many cores.
int rasteriserThreadsFor(long long pixels, int cores);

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
    bool readPixels(engine::Texture& into, FrameContent what = FrameContent::Game);
    bool readPixels(std::vector<std::uint8_t>& rgba, FrameContent what = FrameContent::Game);
    // Into width() * height() * 4 bytes that the caller provides.
    bool readPixels(std::uint8_t* rgba, FrameContent what = FrameContent::Game);

    // Frees the textures of pictures and run-time pixels that no screen object's sprite refers
    // to (shown or hidden) and that are not on screen; they are loaded again when something
    // draws them. Returns how many.
    std::size_t releaseUnusedAssets();

    // Frames shown in the window; frames drawn at design size for reading; frames whose list
    // differed from the one before.
    std::uint64_t presentedFrames() const { return presented_; }
    std::uint64_t designFramesDrawn() const { return designDrawn_; }
    std::uint64_t changedFrames() const { return changed_; }
    // Frames drawn whole (into the window or the design-size frame), and the pixels (in design
    // pixels) drawn again by frames that redrew only what changed.
    std::uint64_t wholeFrames() const { return wholeFrames_; }
    long long redrawnPixels() const { return redrawnPixels_; }
    // How the window shows its frames: whether it keeps the last one, so that a frame redraws
    // and presents only what changed.
    const WindowPresenter& presenter() const { return presenter_; }

    // What the screen shows now, in drawing order (the game's draws, then the views over it).
    std::vector<DrawCommand> screenDraws() const { return screenList(); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool accelerated() const { return accelerated_; }
    const std::string& backend() const { return backend_; }
    const RendererOptions& options() const { return options_; }
    TextureCache& textures() { return *textures_; }
    TextCache& texts() { return *texts_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    struct Listed;

    Renderer(engine::Engine& engine, Display& display, const RendererOptions& options);
    void prefetchFirstScreen();
    bool mayCoverFrame(const Listed& d) const;
    void adoptFirstScreen();
    engine::Status init();
    void chooseRasteriserThreads(SDL_Window* window);
    void installHooks();
    void placeScrollbars();

    // Listing a frame.
    void collectDrawables();
    void buildList();
    void collect(engine::GameObject& object);
    bool collectObject(engine::GameObject& object);
    void clipTo(const engine::GameObject& object);
    void resolve(const Listed& listed);
    void listDraws(std::size_t from, std::size_t to, std::vector<DrawCommand>& out);
    bool hidden(const DrawCommand& d) const;
    void noteOccluder(const DrawCommand& d);

    // Drawing a listed frame.
    bool showsWindow() const;
    bool showsFramePixelForPixel() const;
    void presentWindow();
    std::vector<DrawCommand> screenList() const;
    bool drawDesignFrame(FrameContent what);
    bool drawsPartsExactly(const Letterbox& box) const;
    Damage partToRedraw(const std::vector<DrawCommand>& held, const std::vector<DrawCommand>& want) const;
    std::vector<SDL_Rect> targetRects(const Damage& damage, const Letterbox& box, int targetW,
                                      int targetH) const;
    void paint(const std::vector<DrawCommand>& list, const Letterbox& box, bool bars, const Damage* only,
               int targetW, int targetH);
    void setScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
    void drawList(const std::vector<DrawCommand>& list, const Letterbox& box, const SDL_Rect& area,
                  const SDL_Rect* limit, int targetW, int targetH);

    engine::Engine& engine_;
    Display& display_;
    RendererOptions options_;
    int width_;
    int height_;
    SDL_Surface* memorySurface_ = nullptr;  // headless without a window
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    bool accelerated_ = false;
    std::string backend_;
    // Decodes pictures for the texture cache; it is stopped before the cache goes.
    std::unique_ptr<engine::SerialWorker> decoder_;
    // The first screen's pictures, decoded while the GPU was set up (see prefetchFirstScreen).
    using Prefetched = std::vector<std::pair<std::string, TextureCache::Decoded>>;
    std::shared_ptr<Prefetched> firstScreen_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;

    // The frame being listed: its drawables in drawing order (the views over the game from
    // firstView_ on), then their draws: the game's and the views'.
    std::vector<Listed> drawables_;
    std::size_t firstView_ = 0;
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> viewCommands_;
    std::vector<SDL_Rect> occluders_;
    std::unique_ptr<Painter> painter_;
    // The clip of the drawables listed now: the rectangle of the innermost RectMask around them.
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    };
    Clip clip_;

    // The frame on screen: the game's draws and the views' over them; whether the window shows it.
    std::vector<DrawCommand> shown_;
    std::vector<DrawCommand> shownViews_;
    bool windowCurrent_ = false;
    // A target that keeps its pixels: the draws it holds, while it still holds them. The next
    // drawing into it redraws only where they differ from what it is to show.
    struct Kept {
        std::vector<DrawCommand> held;
        bool kept = false;
    };
    Kept window_;
    Kept frame_;
    WindowPresenter presenter_;
    std::uint64_t wholeFrames_ = 0;
    long long redrawnPixels_ = 0;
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
