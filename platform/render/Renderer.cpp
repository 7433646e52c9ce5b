#include "platform/render/Renderer.h"

#include <SDL.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "platform/engine/Math.h"
#include "platform/engine/SerialWorker.h"
#include "platform/render/Canvas.h"
#include "platform/render/Damage.h"
#include "platform/render/Display.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/Drawable.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Painter.h"
#include "platform/render/Placement.h"
#include "platform/render/RectMask.h"
#include "platform/render/ScrollbarLayout.h"

namespace render {

// One drawable as the tree walk meets it: where it draws and the clip in force.
struct Renderer::Listed {
    const Drawable* drawable;
    Placement at;
    Clip clip;
};

namespace {

void collectReferences(const engine::GameObject& object, std::unordered_set<std::string>& pictures,
                       std::unordered_set<const engine::Texture*>& textures) {
    auto keep = [&](const engine::Sprite& s) {
        if (!s.picture.empty()) pictures.insert(s.picture);
        if (s.texture) textures.insert(s.texture.get());
    };
    for (auto& c : object.components()) {
        if (c->destroyed()) continue;
        if (const Drawable* d = c->type().as<Drawable>(*c))
            if (const engine::Sprite* sprite = d->picture()) keep(*sprite);
    }
    for (auto& child : object.children()) collectReferences(*child, pictures, textures);
}

}  // namespace

// ---------------------------------------------------------------- set-up

engine::Result<std::unique_ptr<Renderer>> Renderer::create(engine::Engine& engine, Display& display,
                                                           const RendererOptions& options) {
    std::unique_ptr<Renderer> renderer(new Renderer(engine, display, options));
    renderer->prefetchFirstScreen();
    if (engine::Status ready = renderer->init(); !ready) return engine::fail(ready.error());
    renderer->installHooks();
    return renderer;
}

Renderer::Renderer(engine::Engine& engine, Display& display, const RendererOptions& options)
    : engine_(engine),
      display_(display),
      options_(options),
      width_(display.designWidth()),
      height_(display.designHeight()) {}

// Setting up the GPU takes longer than decoding the first screen's pictures: the decoder reads
// them meanwhile, from the top of the drawing order down, and stops after an opaque picture
// that covers the frame, since nothing under it shows.
void Renderer::prefetchFirstScreen() {
    if (!options_.decodeOffFrame) return;
    decoder_ = std::make_unique<engine::SerialWorker>("picture-decode", engine_);
    collectDrawables();
    std::vector<std::pair<std::string, bool>> wanted;  // picture, may cover the frame
    std::unordered_set<std::string> seen;
    for (auto it = drawables_.rbegin(); it != drawables_.rend(); ++it) {
        const engine::Sprite* sprite = it->drawable->picture();
        if (!sprite || sprite->texture || sprite->picture.empty()) continue;
        if (!seen.insert(sprite->picture).second) continue;
        wanted.emplace_back(sprite->picture, mayCoverFrame(*it));
    }
    drawables_.clear();
    if (wanted.empty()) return;
    firstScreen_ = std::make_shared<Prefetched>();
    decoder_->post([wanted, out = firstScreen_, dir = engine_.assetsDir() + "/pictures"] {
        for (const auto& [name, mayCover] : wanted) {
            out->emplace_back(name, TextureCache::decode(dir + "/" + name));
            const TextureCache::Decoded& d = out->back().second;
            if (mayCover && d.outcome && d.coverage.opaque) break;
        }
        return engine::SerialWorker::Delivery();
    });
}

// Whether the drawable fills the frame, unturned and unclipped, so that an opaque picture in it
// hides everything under it.
bool Renderer::mayCoverFrame(const Listed& d) const {
    if (d.clip.on || d.at.angle != 0 || !d.drawable->fillsRect()) return false;
    return d.at.cx - d.at.w / 2 <= 0 && d.at.cy - d.at.h / 2 <= 0 &&
           d.at.cx + d.at.w / 2 >= static_cast<float>(width_) &&
           d.at.cy + d.at.h / 2 >= static_cast<float>(height_);
}

void Renderer::adoptFirstScreen() {
    if (!firstScreen_) return;
    decoder_->waitIdle();
    for (auto& [name, decoded] : *firstScreen_)
        if (!textures_->holdsPicture(name)) textures_->adopt(name, decoded);
    firstScreen_.reset();
}

engine::Status Renderer::init() {
    auto failed = [](const std::string& what) { return engine::fail(what + ": " + SDL_GetError()); };
    std::string whyNotAccelerated;
    if (SDL_Window* window = display_.window()) {
        chooseRasteriserThreads(window);
        renderer_ = SDL_CreateRenderer(window, -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            whyNotAccelerated = SDL_GetError();
            renderer_ = SDL_CreateRenderer(window, -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    } else {
        whyNotAccelerated = "no window";
        memorySurface_ =
            SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!memorySurface_) return failed("cannot make a frame in memory");
        renderer_ = SDL_CreateSoftwareRenderer(memorySurface_);
    }
    if (!renderer_) return failed("cannot make a renderer");
    presenter_ = WindowPresenter::detect(display_.window(), renderer_, options_.keepWindowFrame);

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    backend_ = info.name ? info.name : "unknown";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (!accelerated_) {
        if (whyNotAccelerated.empty()) whyNotAccelerated = "got the " + backend_ + " renderer";
        engine_.log().write("render: no accelerated renderer (" + whyNotAccelerated +
                            "), drawing with SDL's software renderer");
    }

    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_,
                               height_);
    if (!frameTexture_) return failed("cannot make the frame texture");
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeLinear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (options_.decodeOffFrame && !decoder_)
        decoder_ = std::make_unique<engine::SerialWorker>("picture-decode", engine_);
    textures_ = std::make_unique<TextureCache>(renderer_, engine_.assetsDir() + "/pictures",
                                               engine_.log(), decoder_.get());
    texts_ = std::make_unique<TextCache>(renderer_, options_.fontPath, engine_.log(),
                                         textures_->stamps());
    textures_->setCosts(&engine_.frameCosts());
    textures_->setLateAssets(&engine_.lateAssets());
    texts_->setCosts(&engine_.frameCosts());
    painter_ = std::make_unique<Painter>(*textures_, *texts_);
    return {};
}

int rasteriserThreadsFor(long long pixels, int cores) {
    // About four million pixels a thread. Measured with the moving menu in a 1080x1920 window
    // (bench_window idle-menu threadsN), frames redrawing what changed: 1 thread 13.5-14.9 ms of
    // CPU a frame, 2 threads 16.0, 4 16.5, 8 15.7, 15 16.1 (and fewer frames a second): more
    // threads only add handing over tiles.
    constexpr long long kPixelsPerThread = 4LL << 20;
    const long long wanted = (pixels + kPixelsPerThread - 1) / kPixelsPerThread;
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(1, std::min(cores, 4))));
}

namespace {

// The cores this process may run on (a taskset narrows them), not all the machine has.
int availableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, SDL_GetCPUCount());
}

}  // namespace

// llvmpipe reads its thread count when its first context is made, from the environment.
void Renderer::chooseRasteriserThreads(SDL_Window* window) {
    if (std::getenv("LP_NUM_THREADS")) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    const int threads = options_.rasteriserThreads > 0
                            ? options_.rasteriserThreads
                            : rasteriserThreadsFor(static_cast<long long>(w) * h, availableCores());
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

void Renderer::installHooks() {
    hooks_ = std::make_unique<engine::FrameHooks>(engine_);
    hooks_->add(engine::FramePhase::LateUpdate, [this] { placeScrollbars(); });
    hooks_->add(engine::FramePhase::Draw, [this] { drawFrame(); });
    engine_.provide<Renderer>(this);
    display_.report(engine_.settings());
}

Renderer::~Renderer() {
    hooks_.reset();
    if (engine_.service<Renderer>() == this) engine_.provide<Renderer>(nullptr);
    // No decoded picture may arrive once the cache is gone.
    decoder_.reset();
    // Textures belong to the SDL renderer: free them while it still exists.
    painter_.reset();
    texts_.reset();
    textures_.reset();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (memorySurface_) SDL_FreeSurface(memorySurface_);
}

// ---------------------------------------------------------------- frames

void Renderer::placeScrollbars() {
    for (Scrollbar* bar : engine_.findObjectsOfType<Scrollbar>()) placeScrollbarHandle(*bar);
}

void Renderer::drawFrame() {
    adoptFirstScreen();
    // A new scene is shown whole, even when it looks like the old one.
    const bool newScene = engine_.sceneLoads() != sceneLoads_;
    sceneLoads_ = engine_.sceneLoads();
    const bool whole = completeNext_ || newScene;
    completeNext_ = false;
    if (whole) textures_->waitForPictures(true);
    texts_->setDigitRuns(options_.digitRuns && showsFramePixelForPixel());
    buildList();
    if (whole) textures_->waitForPictures(false);
    if (commands_ != shown_ || viewCommands_ != shownViews_) {
        shown_.swap(commands_);
        shownViews_.swap(viewCommands_);
        ++changed_;
        windowCurrent_ = false;
        // What moved this frame may move on in the next.
        engine_.wantNextFrame();
    }
    commands_.clear();
    viewCommands_.clear();
    if (newScene) windowCurrent_ = window_.kept = false;
    if (showsWindow()) presentWindow();
    texts_->endFrame();
    textures_->endFrame(options_.textureBudgetBytes);
}

void Renderer::invalidate() {
    windowCurrent_ = false;
    window_.kept = frame_.kept = false;
}

void Renderer::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        invalidate();
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            invalidate();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- listing a frame

// Walks the tree for its drawables, then turns them into draws: the game's, then the views over
// it, each list on its own so that a view covering the screen hides nothing of the game's frame.
void Renderer::buildList() {
    collectDrawables();
    listDraws(0, firstView_, commands_);
    listDraws(firstView_, drawables_.size(), viewCommands_);
}

// Resolves drawables [from, to) from the last one back, so that what an opaque picture hides is
// never listed, nor loaded when it covers the frame: a draw that lies off the frame, or wholly
// inside an opaque unturned draw above it, is left out.
void Renderer::listDraws(std::size_t from, std::size_t to, std::vector<DrawCommand>& out) {
    out.clear();
    painter_->into(out);
    occluders_.clear();
    auto covering = [this](const DrawCommand& d) { return d.covers(width_, height_); };
    for (std::size_t i = to; i-- > from;) {
        const std::size_t first = out.size();
        resolve(drawables_[i]);
        const auto batch = out.begin() + static_cast<std::ptrdiff_t>(first);
        std::reverse(batch, out.end());
        const bool covers = std::any_of(batch, out.end(), covering);
        std::size_t kept = first;
        for (std::size_t k = first; k < out.size(); ++k) {
            if (hidden(out[k])) continue;
            noteOccluder(out[k]);
            out[kept++] = out[k];
        }
        out.resize(kept);
        if (covers) break;
    }
    std::reverse(out.begin(), out.end());
    // The draws of the covering drawable that come before its covering part are hidden too.
    const auto cover = std::find_if(out.rbegin(), out.rend(), covering);
    if (cover != out.rend()) out.erase(out.begin(), std::prev(cover.base()));
}

bool Renderer::hidden(const DrawCommand& d) const {
    const SDL_Rect b = Damage::boundsOf(d, width_, height_);
    if (b.w <= 0 || b.h <= 0) return true;
    for (const SDL_Rect& o : occluders_)
        if (b.x >= o.x && b.y >= o.y && b.x + b.w <= o.x + o.w && b.y + b.h <= o.y + o.h) return true;
    return false;
}

// An opaque unturned draw hides the whole pixels inside its rectangle (and its clip).
void Renderer::noteOccluder(const DrawCommand& d) {
    if (d.blend || d.angle != 0) return;
    int x0 = engine::ceilPixels(d.dst.x), y0 = engine::ceilPixels(d.dst.y);
    int x1 = engine::floorPixels(d.dst.x + d.dst.w), y1 = engine::floorPixels(d.dst.y + d.dst.h);
    if (d.clipped) {
        x0 = std::max(x0, d.clip.x), y0 = std::max(y0, d.clip.y);
        x1 = std::min(x1, d.clip.x + d.clip.w), y1 = std::min(y1, d.clip.y + d.clip.h);
    }
    if (x1 - x0 < 16 || y1 - y0 < 16) return;  // small ones hide little and cost a test each
    occluders_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void Renderer::collectDrawables() {
    drawables_.clear();
    clip_ = {};
    const DrawOrder order = DrawOrder::of(engine_);
    for (engine::GameObject* canvas : order.cameraCanvases) collect(*canvas);
    for (const DrawOrder::InWorld& w : order.world)
        drawables_.push_back({w.drawable, Placement::of(*w.object), {}});
    for (engine::GameObject* canvas : order.overlayCanvases) collect(*canvas);
    firstView_ = drawables_.size();
    for (engine::GameObject* canvas : order.viewsOverGame) collect(*canvas);
}

void Renderer::collect(engine::GameObject& object) {
    if (object.destroyed() || !object.activeSelf()) return;
    const bool masks = collectObject(object);
    const Clip outer = clip_;
    if (masks) clipTo(object);
    for (auto& child : object.children()) collect(*child);
    if (masks) clip_ = outer;
}

// Narrows the clip to the object's rectangle (unturned), inside any clip already in force.
void Renderer::clipTo(const engine::GameObject& object) {
    const engine::Vec3 c = object.position();
    const engine::Vec3 s = object.lossyScale();
    const float w = std::fabs(object.size.x * s.x), h = std::fabs(object.size.y * s.y);
    SDL_Rect r{engine::roundPixels(c.x - w / 2), engine::roundPixels(c.y - h / 2), engine::roundPixels(w),
               engine::roundPixels(h)};
    if (clip_.on) {
        const SDL_Rect outer{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &outer, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    clip_ = {true, r.x, r.y, r.w, r.h};
}

// Lists the object's drawables; true when it clips its children (a RectMask). One pass over
// its components: each type says once, in its declaration, whether it draws.
bool Renderer::collectObject(engine::GameObject& object) {
    const engine::TypeInfo& maskType = RectMask::staticType();
    bool masks = false, placed = false;
    Placement at;
    for (auto& c : object.components()) {
        if (c->destroyed()) continue;
        const engine::TypeInfo& type = c->type();
        if (&type == &maskType) {
            masks = true;
            continue;
        }
        if (!c->enabled()) continue;
        const Drawable* drawable = type.as<Drawable>(*c);
        if (!drawable) continue;
        if (!placed) at = Placement::of(object), placed = true;
        drawables_.push_back({drawable, at, clip_});
    }
    return masks;
}

void Renderer::resolve(const Listed& d) {
    painter_->setClip({d.clip.on, SDL_Rect{d.clip.x, d.clip.y, d.clip.w, d.clip.h}});
    d.drawable->draw(*painter_, d.at);
}

// ---------------------------------------------------------------- drawing a listed frame

bool Renderer::showsWindow() const { return !display_.headless() && display_.window(); }

// Whether every pixel of the frame is one pixel on screen (always, without a window): a number
// drawn digit by digit on whole pixels then reads each texel once, as its whole label does.
// Scaled into a window, filtering would mix a digit's edge with its neighbour's.
bool Renderer::showsFramePixelForPixel() const {
    if (!showsWindow()) return true;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(display_.window(), &w, &h);
    const Letterbox box = Letterbox::fit(w, h, width_, height_);
    return box.scale == 1 && box.offsetX == std::floor(box.offsetX) && box.offsetY == std::floor(box.offsetY);
}

// What the player sees: the game's frame with the views over it; a view that covers the
// screen (a full-screen ad) leaves nothing of the game to draw.
std::vector<DrawCommand> Renderer::screenList() const {
    if (!shownViews_.empty() && shownViews_.front().covers(width_, height_)) return shownViews_;
    std::vector<DrawCommand> all;
    all.reserve(shown_.size() + shownViews_.size());
    all.insert(all.end(), shown_.begin(), shown_.end());
    all.insert(all.end(), shownViews_.begin(), shownViews_.end());
    return all;
}

void Renderer::presentWindow() {
    // The window's own size: with a texture as the target (a capture read the design-size frame
    // since the last present) SDL gives the texture's size instead, and a whole frame of that
    // size would be presented into the smaller window (which Mesa's copy of a sub-buffer over X
    // answers with an error that ends the program).
    SDL_SetRenderTarget(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (windowCurrent_ && outW == windowW_ && outH == windowH_) return;
    const bool resized = outW != windowW_ || outH != windowH_;
    if (resized) window_.kept = false;
    // A presenter that copies from a kept back buffer meets a resized window with a buffer of
    // the old size until a swap: that frame is swapped in, and the next one drawn whole again.
    bool again = false;
    const Letterbox box = Letterbox::fit(outW, outH, width_, height_);
    if (options_.drawIntoWindow) {
        std::vector<DrawCommand> want = screenList();
        if (!window_.kept || !drawsPartsExactly(box)) {
            paint(want, box, outW != width_ || outH != height_, nullptr, outW, outH);
            again = resized && presenter_.buffersResizeAtSwap();
            if (again)
                presenter_.swap();
            else
                presenter_.present({}, outW, outH);
            ++wholeFrames_;
        } else {
            const Damage damage = partToRedraw(window_.held, want);
            if (!damage.empty()) {
                paint(want, box, outW != width_ || outH != height_, &damage, outW, outH);
                presenter_.present(targetRects(damage, box, outW, outH), outW, outH);
                redrawnPixels_ += damage.area();
            }
        }
        window_.held = std::move(want);
        window_.kept = presenter_.keepsFrame() && !again;
    } else {
        drawDesignFrame(FrameContent::Screen);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_FRect dst{box.offsetX, box.offsetY, static_cast<float>(width_) * box.scale,
                            static_cast<float>(height_) * box.scale};
        SDL_RenderCopyF(renderer_, frameTexture_, nullptr, &dst);
        presenter_.present({}, outW, outH);
        window_.kept = false;
    }
    windowW_ = outW;
    windowH_ = outH;
    windowCurrent_ = !again;
    ++presented_;
}

// Brings the design-size frame up to what it is read for: it keeps what it holds, so only
// where that differs is drawn again.
bool Renderer::drawDesignFrame(FrameContent what) {
    std::vector<DrawCommand> want = what == FrameContent::Screen ? screenList() : shown_;
    if (frame_.kept && frame_.held == want) return true;
    if (SDL_SetRenderTarget(renderer_, frameTexture_) != 0) return false;
    if (frame_.kept) {
        const Damage damage = partToRedraw(frame_.held, want);
        paint(want, {}, false, &damage, width_, height_);
        redrawnPixels_ += damage.area();
    } else {
        paint(want, {}, false, nullptr, width_, height_);
        ++wholeFrames_;
    }
    frame_.held = std::move(want);
    frame_.kept = true;
    ++designDrawn_;
    return true;
}

namespace {

// SDL's software renderer draws a picture clipped exactly as unclipped only where it copies it
// pixel for pixel: a scaled, turned or mirrored one steps through its pixels from the clip's edge.
bool clipsExactlyInSoftware(const DrawCommand& d) {
    return d.angle == 0 && d.flip == SDL_FLIP_NONE && d.dst.w == static_cast<float>(d.src.w) &&
           d.dst.h == static_cast<float>(d.src.h);
}

bool needsDrawingWholeInSoftware(const DrawCommand& d) { return !clipsExactlyInSoftware(d); }

}  // namespace

// Whether a part of a frame drawn at `box` comes out exactly as in the whole frame. The GPU's
// clip never changes a pixel it lets through. SDL's software renderer is exact when the draws
// that it cannot clip exactly are drawn whole (partToRedraw), which holds at the frame's own size
// only: scaled into a window, every draw is.
bool Renderer::drawsPartsExactly(const Letterbox& box) const {
    return accelerated_ || (box.scale == 1 && box.offsetX == std::floor(box.offsetX) &&
                            box.offsetY == std::floor(box.offsetY));
}

// Where a target that shows `held` must be drawn again to show `want`.
Damage Renderer::partToRedraw(const std::vector<DrawCommand>& held, const std::vector<DrawCommand>& want) const {
    Damage damage = Damage::between(held, want, width_, height_);
    if (accelerated_) return damage;
    return damage.holdingWhole(want, needsDrawingWholeInSoftware, width_, height_);
}

namespace {

// A rectangle in frame pixels as the whole target pixels it reaches, inside the target.
SDL_Rect toTarget(const SDL_Rect& r, const Letterbox& box, int targetW, int targetH) {
    const engine::Vec2 from = box.toWindow(static_cast<float>(r.x), static_cast<float>(r.y));
    const engine::Vec2 to = box.toWindow(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h));
    const int x0 = std::clamp(engine::floorPixels(from.x), 0, targetW);
    const int y0 = std::clamp(engine::floorPixels(from.y), 0, targetH);
    const int x1 = std::clamp(engine::ceilPixels(to.x), 0, targetW);
    const int y1 = std::clamp(engine::ceilPixels(to.y), 0, targetH);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The frame pixels whose draws may reach a rectangle of target pixels.
SDL_Rect toFrame(const SDL_Rect& r, const Letterbox& box) {
    const engine::Vec2 from = box.toDesign(static_cast<float>(r.x), static_cast<float>(r.y));
    const engine::Vec2 to = box.toDesign(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h));
    const int x0 = engine::floorPixels(from.x), y0 = engine::floorPixels(from.y);
    return {x0, y0, engine::ceilPixels(to.x) - x0, engine::ceilPixels(to.y) - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

}  // namespace

// Damage in frame pixels as whole target pixels, inside the target. Scaled, two rectangles
// may share a target pixel: each is drawn whole, so that is drawn right twice.
std::vector<SDL_Rect> Renderer::targetRects(const Damage& damage, const Letterbox& box, int targetW,
                                            int targetH) const {
    std::vector<SDL_Rect> out;
    for (const SDL_Rect& r : damage.rects()) {
        const SDL_Rect t = toTarget(r, box, targetW, targetH);
        if (t.w > 0 && t.h > 0) out.push_back(t);
    }
    return out;
}

// Draws `list` into the current target, scaled and placed by `box`: all of it, or only inside
// the damage (each rectangle cleared and drawn again, clipped to it). With bars the target is
// larger than the frame in one direction: the bars are black and nothing spills into them.
void Renderer::paint(const std::vector<DrawCommand>& list, const Letterbox& box, bool bars,
                     const Damage* only, int targetW, int targetH) {
    const float s = box.scale;
    auto pixel = [](float v) { return engine::roundPixels(v); };
    const int left = pixel(box.offsetX), top = pixel(box.offsetY);
    const SDL_Rect area{left, top, pixel(box.offsetX + static_cast<float>(width_) * s) - left,
                        pixel(box.offsetY + static_cast<float>(height_) * s) - top};
    const bool covered = !list.empty() && list.front().covers(width_, height_);
    const engine::Color& c = options_.clearColor;
    if (!only) {
        if (bars) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            if (!covered && !(c == engine::Color{0, 0, 0, 255})) {
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer_, &area);
            }
        } else if (!covered) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
        }
        drawList(list, box, area, bars ? &area : nullptr, 0, 0);
        return;
    }
    const std::vector<SDL_Rect> regions = targetRects(*only, box, targetW, targetH);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SDL_Rect region;
        if (!SDL_IntersectRect(&regions[i], &area, &region)) continue;
        if (!covered) {
            SDL_RenderSetClipRect(renderer_, &region);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &region);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        drawList(list, box, area, &region, targetW, targetH);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Draws the list, each draw clipped to its mask's rectangle and to `limit` (target pixels) when
// given. With a target size, `limit` is a part of the frame drawn again: only the draws that
// reach into it are drawn, and those that lie wholly inside it need no clip of their own.
void Renderer::drawList(const std::vector<DrawCommand>& list, const Letterbox& box, const SDL_Rect& area,
                        const SDL_Rect* limit, int targetW, int targetH) {
    const bool part = limit && targetW > 0;
    const SDL_Rect within = part ? toFrame(*limit, box) : SDL_Rect{};
    const float s = box.scale;
    auto pixel = [](float v) { return engine::roundPixels(v); };
    // The clip of a draw in target pixels: its mask's rectangle, inside the frame.
    auto clipOf = [&](const DrawCommand& d) {
        SDL_Rect r = area;
        if (d.clipped) {
            const engine::Vec2 from = box.toWindow(static_cast<float>(d.clip.x), static_cast<float>(d.clip.y));
            const engine::Vec2 to = box.toWindow(static_cast<float>(d.clip.x + d.clip.w),
                                                 static_cast<float>(d.clip.y + d.clip.h));
            const int x0 = pixel(from.x), y0 = pixel(from.y);
            r = {x0, y0, pixel(to.x) - x0, pixel(to.y) - y0};
            if (!SDL_IntersectRect(&r, &area, &r)) return SDL_Rect{x0, y0, 0, 0};
        }
        if (limit && !SDL_IntersectRect(&r, limit, &r)) return SDL_Rect{r.x, r.y, 0, 0};
        return r;
    };
    bool clipping = false;
    SDL_Rect clip{};
    for (const DrawCommand& d : list) {
        bool inside = false;  // wholly inside the part drawn again: needs no clip of its own
        if (part) {
            const SDL_Rect b = Damage::boundsOf(d, width_, height_);
            if (!SDL_HasIntersection(&b, &within)) continue;
            inside = contains(*limit, toTarget(b, box, targetW, targetH));
        }
        const bool clips = d.clipped || (limit && !inside);
        const SDL_Rect want = clips ? clipOf(d) : SDL_Rect{};
        if (clips != clipping || (clips && !SDL_RectEquals(&want, &clip))) {
            clipping = clips;
            clip = want;
            if (!clipping || clip.w > 0) SDL_RenderSetClipRect(renderer_, clipping ? &clip : nullptr);
        }
        if (clipping && (clip.w <= 0 || clip.h <= 0)) continue;  // clipped away entirely
        const SDL_FRect dst{box.offsetX + d.dst.x * s, box.offsetY + d.dst.y * s, d.dst.w * s,
                            d.dst.h * s};
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // A picture drawn at its own size on whole pixels reads one texel per pixel: filtering
        // would only cost time.
        const bool exact = d.angle == 0 && dst.w == static_cast<float>(d.src.w) &&
                           dst.h == static_cast<float>(d.src.h) && dst.x == std::floor(dst.x) &&
                           dst.y == std::floor(dst.y);
        setScaleMode(d.texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (d.angle == 0 && d.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, d.texture, &d.src, &dst);
        } else {
            const SDL_FPoint centre{d.centre.x * s, d.centre.y * s};
            SDL_RenderCopyExF(renderer_, d.texture, &d.src, &dst, d.angle, &centre, d.flip);
        }
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

// SDL's OpenGL renderer sets a texture's filter at once, binding the texture behind the back of
// the draws it has queued and of its own record of the bound texture: a queued draw of another
// texture could then sample this one. So the queue is run first, and the record is cleared
// after (binding and unbinding through SDL does that), and only when the mode really changes.
void Renderer::setScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    SDL_ScaleMode now;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode) return;
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
    if (backend_ == "opengl" && SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) SDL_GL_UnbindTexture(texture);
}

// ---------------------------------------------------------------- pixels and assets

// The design-size frame is read, never the window: a frame that is up to date is not drawn
// again, and the window may be the target since (and of another size).
bool Renderer::readPixels(std::uint8_t* rgba, FrameContent what) {
    engine::FrameCosts::Scope timed(&engine_.frameCosts(), engine::FrameCosts::Part::ReadPixels);
    if (!drawDesignFrame(what) || SDL_SetRenderTarget(renderer_, frameTexture_) != 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, width_ * 4) != 0) {
        engine_.log().write(std::string("render: cannot read the frame's pixels: ") +
                            SDL_GetError());
        return false;
    }
    return true;
}
bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, FrameContent what) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    if (!readPixels(pixels.data(), what)) return false;
    rgba = std::move(pixels);
    return true;
}

bool Renderer::readPixels(engine::Texture& into, FrameContent what) {
    std::vector<std::uint8_t> pixels;
    if (!readPixels(pixels, what)) return false;
    into.width = width_;
    into.height = height_;
    into.rgba = std::move(pixels);
    into.touch();
    return true;
}

std::size_t Renderer::releaseUnusedAssets() {
    std::unordered_set<std::string> pictures;
    std::unordered_set<const engine::Texture*> textures;
    for (engine::GameObject* root : engine_.roots()) collectReferences(*root, pictures, textures);
    std::unordered_set<std::uint64_t> onScreen;
    for (const DrawCommand& d : shown_) onScreen.insert(d.stamp);
    for (const DrawCommand& d : shownViews_) onScreen.insert(d.stamp);
    return textures_->release(pictures, textures, onScreen);
}

}  // namespace render
