#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "platform/engine/SerialWorker.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/Image.h"
#include "platform/render/Letterbox.h"
#include "platform/render/RectMask.h"
#include "platform/render/ScrollbarLayout.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace render {

// Where an object draws: its world centre, rectangle, turn and mirroring.
struct Renderer::Placement {
    float cx = 0, cy = 0;
    float w = 0, h = 0;  // world size, positive
    float angle = 0;     // SDL's degrees: clockwise on the screen
    bool flipX = false, flipY = false;

    static Placement of(const engine::GameObject& object) {
        Placement p;
        const engine::Vec3 pos = object.position();
        const engine::Vec3 scale = object.lossyScale();
        p.cx = pos.x;
        p.cy = pos.y;
        p.w = std::fabs(object.size.x * scale.x);
        p.h = std::fabs(object.size.y * scale.y);
        p.angle = -object.rotation();
        p.flipX = scale.x < 0;
        p.flipY = scale.y < 0;
        return p;
    }
};

// One drawable component as the tree walk meets it: where it draws and the clip in force.
struct Renderer::Drawable {
    const Image* image;
    const SpriteRenderer* layer;
    const Text* text;
    Placement at;
    bool clipped;
    Clip clip;
};

namespace {

// The sprite's rectangle in texture pixels, clipped to the texture (empty: the whole of it).
SDL_Rect sourceRect(const engine::Sprite& sprite, const TextureView& view) {
    const engine::RectF& r = sprite.rect;
    if (r.w <= 0 || r.h <= 0) return {0, 0, view.width, view.height};
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, view.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, view.height);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.w)), 0, view.width);
    const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.h)), 0, view.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Drawn after the text of a field that has the keyboard.
constexpr const char* kCaret = "|";

// The middle part of `src` that has the shape (width / height) of the rectangle it fills.
SDL_Rect croppedToShape(SDL_Rect src, float shape) {
    const float own = static_cast<float>(src.w) / static_cast<float>(src.h);
    if (own > shape) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.h) * shape)));
        src.x += (src.w - w) / 2;
        src.w = w;
    } else if (own < shape) {
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) / shape)));
        src.y += (src.h - h) / 2;
        src.h = h;
    }
    return src;
}

float fraction(float v) {
    if (!std::isfinite(v)) return 0;
    const float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

void collectReferences(const engine::GameObject& object, std::unordered_set<std::string>& pictures,
                       std::unordered_set<const engine::Texture*>& textures) {
    auto keep = [&](const engine::Sprite& s) {
        if (!s.picture.empty()) pictures.insert(s.picture);
        if (s.texture) textures.insert(s.texture.get());
    };
    for (auto& c : object.components()) {
        if (c->destroyed()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) keep(image->sprite);
        if (auto* layer = dynamic_cast<const SpriteRenderer*>(c.get())) keep(layer->sprite);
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
        const engine::Sprite* sprite = it->image   ? &it->image->sprite
                                       : it->layer ? &it->layer->sprite
                                                   : nullptr;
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
            if (mayCover && d.error.empty() && d.coverage.opaque) break;
        }
        return engine::SerialWorker::Delivery();
    });
}

// Whether the drawable fills the frame, unturned and unclipped, so that an opaque picture in it
// hides everything under it.
bool Renderer::mayCoverFrame(const Drawable& d) const {
    const engine::Sprite& sprite = d.image ? d.image->sprite : d.layer->sprite;
    const engine::Color color = d.image ? d.image->color : d.layer->color;
    if (d.clipped || d.at.angle != 0 || color.a != 255 || sprite.rect.w > 0) return false;
    if (d.image && d.image->preserveAspect) return false;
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

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    backend_ = info.name ? info.name : "unknown";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (!accelerated_) {
        if (whyNotAccelerated.empty()) whyNotAccelerated = "got the " + backend_ + " renderer";
        engine_.log().write("render: no accelerated renderer (" + whyNotAccelerated +
                            "), drawing with SDL's software renderer");
    }

    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_,
                               height_);
    if (!frame_) return failed("cannot make the frame texture");
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (options_.decodeOffFrame && !decoder_)
        decoder_ = std::make_unique<engine::SerialWorker>("picture-decode", engine_);
    textures_ = std::make_unique<TextureCache>(renderer_, engine_.assetsDir() + "/pictures",
                                               engine_.log(), decoder_.get());
    texts_ = std::make_unique<TextCache>(renderer_, options_.fontPath, engine_.log(),
                                         textures_->stamps());
    return {};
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
    texts_.reset();
    textures_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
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
    buildList();
    if (whole) textures_->waitForPictures(false);
    if (commands_ != shown_) {
        shown_.swap(commands_);
        ++changed_;
        windowCurrent_ = frameCurrent_ = false;
    }
    commands_.clear();
    if (newScene) windowCurrent_ = false;
    if (showsWindow()) presentWindow();
    texts_->endFrame();
    textures_->endFrame(options_.textureBudgetBytes);
}

void Renderer::invalidate() { windowCurrent_ = frameCurrent_ = false; }

void Renderer::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        windowCurrent_ = frameCurrent_ = false;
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

// Walks the tree for its drawables, then turns them into draws from the last one back, so that
// the pictures under an opaque full-frame picture are never even loaded.
void Renderer::buildList() {
    collectDrawables();
    commands_.clear();

    auto covering = [this](const DrawCommand& d) { return d.covers(width_, height_); };
    for (std::size_t i = drawables_.size(); i-- > 0;) {
        const std::size_t first = commands_.size();
        resolve(drawables_[i]);
        const auto batch = commands_.begin() + static_cast<std::ptrdiff_t>(first);
        std::reverse(batch, commands_.end());
        if (std::any_of(batch, commands_.end(), covering)) break;
    }
    std::reverse(commands_.begin(), commands_.end());
    // The draws of the covering drawable that come before its covering part are hidden too.
    const auto cover = std::find_if(commands_.rbegin(), commands_.rend(), covering);
    if (cover != commands_.rend()) commands_.erase(commands_.begin(), std::prev(cover.base()));
}

void Renderer::collectDrawables() {
    drawables_.clear();
    clipped_ = false;
    const DrawOrder order = DrawOrder::of(engine_);
    for (engine::GameObject* canvas : order.cameraCanvases) collect(*canvas);
    for (SpriteRenderer* layer : order.spriteLayers)
        drawables_.push_back({nullptr, layer, nullptr, Placement::of(layer->gameObject()), false, {}});
    for (engine::GameObject* canvas : order.overlayCanvases) collect(*canvas);
}

void Renderer::collect(engine::GameObject& object) {
    if (object.destroyed() || !object.activeSelf()) return;
    collectObject(object);
    const bool masks = object.getComponent<RectMask>() != nullptr;
    const bool wasClipped = clipped_;
    const Clip outer = clip_;
    if (masks) clipTo(object);
    for (auto& child : object.children()) collect(*child);
    if (masks) clipped_ = wasClipped, clip_ = outer;
}

// Narrows the clip to the object's rectangle (unturned), inside any clip already in force.
void Renderer::clipTo(const engine::GameObject& object) {
    const engine::Vec3 c = object.position();
    const engine::Vec3 s = object.lossyScale();
    const float w = std::fabs(object.size.x * s.x), h = std::fabs(object.size.y * s.y);
    SDL_Rect r{static_cast<int>(std::lround(c.x - w / 2)), static_cast<int>(std::lround(c.y - h / 2)),
               static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    if (clipped_) {
        const SDL_Rect outer{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &outer, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    clip_ = {r.x, r.y, r.w, r.h};
    clipped_ = true;
}

void Renderer::collectObject(engine::GameObject& object) {
    bool placed = false;
    Placement at;
    for (auto& c : object.components()) {
        if (c->destroyed() || !c->enabled()) continue;
        const Image* image = dynamic_cast<const Image*>(c.get());
        const SpriteRenderer* layer = image ? nullptr : dynamic_cast<const SpriteRenderer*>(c.get());
        const Text* text = image || layer ? nullptr : dynamic_cast<const Text*>(c.get());
        if (!image && !layer && !text) continue;
        if (!placed) at = Placement::of(object), placed = true;
        drawables_.push_back({image, layer, text, at, clipped_, clip_});
    }
}

void Renderer::resolve(const Drawable& d) {
    clipped_ = d.clipped;
    clip_ = d.clip;
    if (d.image) drawImage(*d.image, d.at);
    if (d.layer) drawSpriteLayer(*d.layer, d.at);
    if (d.text) drawText(*d.text, d.at);
}

// ---------------------------------------------------------------- drawables

void Renderer::drawImage(const Image& image, const Placement& at) {
    if (image.color.a == 0 || at.w <= 0 || at.h <= 0) return;
    if (image.sprite.empty()) {
        const TextureView white = textures_->white();
        tint(white, image.color);
        drawPart(white, {0, 0, 1, 1}, at, -at.w / 2, -at.h / 2, at.w, at.h);
        return;
    }
    const TextureView view = textures_->of(image.sprite);
    if (!view.texture) return;
    SDL_Rect src = sourceRect(image.sprite, view);
    if (src.w <= 0 || src.h <= 0) return;
    float w = at.w, h = at.h;
    if (image.cropToFill && at.w > 0 && at.h > 0) src = croppedToShape(src, at.w / at.h);
    else if (image.preserveAspect) {
        const float fit = std::min(at.w / static_cast<float>(src.w), at.h / static_cast<float>(src.h));
        w = static_cast<float>(src.w) * fit;
        h = static_cast<float>(src.h) * fit;
    }
    tint(view, image.color);
    drawPart(view, src, at, -w / 2, -h / 2, w, h);
}

void Renderer::drawSpriteLayer(const SpriteRenderer& layer, const Placement& placement) {
    if (layer.color.a == 0 || layer.sprite.empty()) return;
    const TextureView view = textures_->of(layer.sprite);
    if (!view.texture) return;
    const SDL_Rect src = sourceRect(layer.sprite, view);
    if (src.w <= 0 || src.h <= 0) return;
    Placement at = placement;
    // An object without a rectangle shows its picture at the picture's own size.
    if (layer.gameObject().size == engine::Vec2{}) {
        const engine::Vec3 scale = layer.gameObject().lossyScale();
        at.w = std::fabs(static_cast<float>(src.w) * scale.x);
        at.h = std::fabs(static_cast<float>(src.h) * scale.y);
    }
    if (at.w <= 0 || at.h <= 0) return;
    tint(view, layer.color);
    drawTiled(view, src, at, at.w, at.h, fraction(layer.textureOffset.x),
              fraction(-layer.textureOffset.y));
}

// Draws a repeating picture shifted by (offsetX, offsetY) fractions of itself, as up to four
// pieces: the picture from the offset to its end, then its start filling what is left. The
// offset's y is taken downwards here; the caller turns the material convention (up) around.
void Renderer::drawTiled(const TextureView& view, const SDL_Rect& src, const Placement& at,
                         float w, float h, float offsetX, float offsetY) {
    const int splitX = std::clamp(static_cast<int>(std::lround(offsetX * src.w)), 0, src.w);
    const int splitY = std::clamp(static_cast<int>(std::lround(offsetY * src.h)), 0, src.h);
    // Source spans [split, end) then [0, split); each keeps its share of the destination.
    struct Span {
        int from, length;
        float at, size;
    };
    auto spans = [](int split, int length, float size) {
        std::vector<Span> out;
        const float perPixel = size / static_cast<float>(length);
        const int first = length - split;
        if (first > 0) out.push_back({split, first, 0, static_cast<float>(first) * perPixel});
        if (split > 0 && split < length)
            out.push_back({0, split, static_cast<float>(first) * perPixel,
                           static_cast<float>(split) * perPixel});
        return out;
    };
    for (const Span& y : spans(splitY == src.h ? 0 : splitY, src.h, h))
        for (const Span& x : spans(splitX == src.w ? 0 : splitX, src.w, w))
            drawPart(view, {src.x + x.from, src.y + y.from, x.length, y.length}, at,
                     -w / 2 + x.at, -h / 2 + y.at, x.size, y.size);
}

void Renderer::drawText(const Text& text, const Placement& at) {
    if ((text.text.empty() && !text.caret) || text.color.a == 0) return;
    const engine::Vec3 scale = text.gameObject().lossyScale();
    // Sizes are bounded as floats: a huge (or not finite) size cast to int is undefined.
    const float size = static_cast<float>(text.fontSize) * std::fabs(scale.y);
    if (!(size >= 0.5f)) return;
    const int pixelSize = static_cast<int>(std::lround(std::min(size, TextCache::kMaxPixelSize)));
    const TextAlign align = textAlignFrom(text.alignment);
    const int wrap = at.w >= 1 ? static_cast<int>(std::min(at.w, TextCache::kMaxWrapWidth)) : 0;
    const TextureView view = texts_->label(text.caret ? text.text + kCaret : text.text, pixelSize, text.color, wrap, align);
    if (!view.texture) return;
    const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    const float x = align == TextAlign::Left    ? -at.w / 2
                    : align == TextAlign::Right ? at.w / 2 - w
                                                : -w / 2;
    tint_ = {255, 255, 255, text.color.a};
    blend_ = true;
    drawQuad(view, {0, 0, view.width, view.height}, at, x, -h / 2, w, h);
}

void Renderer::tint(const TextureView& view, engine::Color color) {
    tint_ = color;
    // Blending an opaque picture changes nothing but costs most of the fill.
    blend_ = !(view.coverage.opaque && color.a == 255);
}

// Draws the part of `src` (in picture pixels) that holds visible pixels into the matching part
// of the rectangle (x, y, w, h); see drawQuad for the coordinates.
void Renderer::drawPart(const TextureView& view, const SDL_Rect& src, const Placement& at, float x,
                        float y, float w, float h) {
    const PictureCoverage& c = view.coverage;
    const int x0 = std::max(src.x, c.x), y0 = std::max(src.y, c.y);
    const int x1 = std::min(src.x + src.w, c.x + c.w), y1 = std::min(src.y + src.h, c.y + c.h);
    if (x1 <= x0 || y1 <= y0) return;
    const float kx = w / static_cast<float>(src.w), ky = h / static_cast<float>(src.h);
    drawQuad(view, {x0 - view.originX, y0 - view.originY, x1 - x0, y1 - y0}, at,
             x + static_cast<float>(x0 - src.x) * kx,
             y + static_cast<float>(y0 - src.y) * ky, static_cast<float>(x1 - x0) * kx,
             static_cast<float>(y1 - y0) * ky);
}

// Draws `src` (in texture pixels) into the rectangle (x, y, w, h) given relative to the
// object's centre before it is turned and mirrored; the turn is about the object's centre.
void Renderer::drawQuad(const TextureView& view, const SDL_Rect& src, const Placement& at, float x,
                        float y, float w, float h) {
    int flip = SDL_FLIP_NONE;
    if (at.flipX) x = -(x + w), flip |= SDL_FLIP_HORIZONTAL;
    if (at.flipY) y = -(y + h), flip |= SDL_FLIP_VERTICAL;
    commands_.push_back({view.texture, view.stamp, src, {at.cx + x, at.cy + y, w, h}, at.angle,
                         {-x, -y}, static_cast<SDL_RendererFlip>(flip), tint_, blend_, clipped_,
                         clipped_ ? SDL_Rect{clip_.x, clip_.y, clip_.w, clip_.h} : SDL_Rect{}});
}

// ---------------------------------------------------------------- drawing a listed frame

bool Renderer::showsWindow() const { return !display_.headless() && display_.window(); }

void Renderer::presentWindow() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (windowCurrent_ && outW == windowW_ && outH == windowH_) return;
    const Letterbox box = Letterbox::fit(outW, outH, width_, height_);
    if (options_.drawIntoWindow) {
        SDL_SetRenderTarget(renderer_, nullptr);
        submit(box, outW != width_ || outH != height_);
    } else {
        drawDesignFrame();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_FRect dst{box.offsetX, box.offsetY, static_cast<float>(width_) * box.scale,
                            static_cast<float>(height_) * box.scale};
        SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
    windowW_ = outW;
    windowH_ = outH;
    windowCurrent_ = true;
    ++presented_;
}

// Brings the design-size frame up to the list on screen.
bool Renderer::drawDesignFrame() {
    if (frameCurrent_) return true;
    if (SDL_SetRenderTarget(renderer_, frame_) != 0) return false;
    submit({}, false);
    frameCurrent_ = true;
    ++designDrawn_;
    return true;
}

// Draws the list on screen into the current target, scaled and placed by `box`. With bars the
// target is larger than the frame in one direction: the bars are black and nothing spills
// into them.
void Renderer::submit(const Letterbox& box, bool bars) {
    const float s = box.scale;
    auto pixel = [](float v) { return static_cast<int>(std::lround(v)); };
    const int left = pixel(box.offsetX), top = pixel(box.offsetY);
    const SDL_Rect area{left, top, pixel(box.offsetX + static_cast<float>(width_) * s) - left,
                        pixel(box.offsetY + static_cast<float>(height_) * s) - top};
    const bool covered = !shown_.empty() && shown_.front().covers(width_, height_);
    const engine::Color& c = options_.clearColor;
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
    // The clip of a draw in target pixels: its mask's rectangle, inside the frame.
    auto clipOf = [&](const DrawCommand& d) {
        if (!d.clipped) return area;
        const engine::Vec2 from = box.toWindow(static_cast<float>(d.clip.x), static_cast<float>(d.clip.y));
        const engine::Vec2 to = box.toWindow(static_cast<float>(d.clip.x + d.clip.w),
                                             static_cast<float>(d.clip.y + d.clip.h));
        const int x0 = pixel(from.x), y0 = pixel(from.y);
        const SDL_Rect r{x0, y0, pixel(to.x) - x0, pixel(to.y) - y0};
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &area, &both)) both = {x0, y0, 0, 0};
        return both;
    };
    bool clipping = false;
    SDL_Rect clip{};
    for (const DrawCommand& d : shown_) {
        const bool clips = d.clipped || bars;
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
        SDL_SetTextureScaleMode(d.texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (d.angle == 0 && d.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, d.texture, &d.src, &dst);
        } else {
            const SDL_FPoint centre{d.centre.x * s, d.centre.y * s};
            SDL_RenderCopyExF(renderer_, d.texture, &d.src, &dst, d.angle, &centre, d.flip);
        }
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

// ---------------------------------------------------------------- pixels and assets

bool Renderer::readPixels(std::uint8_t* rgba) {
    if (!drawDesignFrame() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, width_ * 4) != 0) {
        engine_.log().write(std::string("render: cannot read the frame's pixels: ") +
                            SDL_GetError());
        return false;
    }
    return true;
}
bool Renderer::readPixels(std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    if (!readPixels(pixels.data())) return false;
    rgba = std::move(pixels);
    return true;
}

bool Renderer::readPixels(engine::Texture& into) {
    std::vector<std::uint8_t> pixels;
    if (!readPixels(pixels)) return false;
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
    return textures_->release(pictures, textures, onScreen);
}

}  // namespace render
