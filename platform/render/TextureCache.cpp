/*
 * Turns picture files and run-time pixels into SDL textures and decides how long each stays. A
 * picture passes through decode(), which touches no cache state and so can run on the worker, and
 * then adopt(), which makes the texture; run-time pixels pass through runtime() and upload(). Both
 * kinds share the byte count, the frame counter and the stamps. Callers ask for views while they
 * draw a frame and then call endFrame(), which frees textures by comparing their last use with the
 * counter before moving it on.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/LateAssets.h"
#include "platform/engine/SerialWorker.h"
#include "platform/render/PictureHeader.h"
#include "platform/render/Png.h"

namespace render {

namespace {

void prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// Each side is widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, beyond a 32-bit int.
std::size_t bytesOf(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace

PictureCoverage PictureCoverage::of(const std::uint8_t* rgba, int width, int height, int pitch) {
    // The box starts inside out, so the first visible pixel sets all four edges, and x1 still at
    // -1 after the loops means nothing was visible.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = row[x * 4 + 3];
            if (alpha != 255) opaque = false;
            if (alpha == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        // y0 still at height means that no earlier row had a visible pixel; rows come in order, so
        // the first one found is the top.
        if (y0 == height) y0 = y;
        y1 = y;
    }
    PictureCoverage c;
    // The loops never run for an empty picture and leave opaque true, hence the size test.
    c.opaque = opaque && width > 0 && height > 0;
    // Edges are inclusive, hence the + 1: pixels visible in columns 1 to 2 and rows 1 to 2 give
    // {1, 1, 2, 2}. With none visible, the box stays all zero.
    if (x1 >= 0) c = {x0, y0, x1 - x0 + 1, y1 - y0 + 1, c.opaque};
    return c;
}


TextureCache::TextureCache(SDL_Renderer* renderer, std::string picturesDir, engine::Log& log,
                           engine::SerialWorker* decoder)
    : renderer_(renderer), picturesDir_(std::move(picturesDir)), log_(log), decoder_(decoder) {
    // All four bytes are 0xff, so the pixel is opaque white whatever the byte order.
    const std::uint32_t pixel = 0xffffffffu;
    white_.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_.texture) {
        SDL_UpdateTexture(white_.texture, nullptr, &pixel, 4);
        prepare(white_.texture);
        white_.width = white_.height = 1;
        white_.coverage = {0, 0, 1, 1, true};
        // Stamps start at 1, so the 0 of an empty view never matches real contents.
        white_.stamp = stamps_.next();
    }
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it and
// these pointers would then dangle.
TextureCache::~TextureCache() {
    for (auto& [name, entry] : pictures_) SDL_DestroyTexture(entry.view.texture);
    for (auto& [key, entry] : runtime_) SDL_DestroyTexture(entry.view.texture);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

// Looks in the cache first, then rules out names that failed or are still on their way, and only
// then loads. An empty view therefore means "nothing to draw now", not always a failure.
TextureView TextureCache::picture(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.view;
    }
    if (failed_.count(name) || onItsWay(name)) return {};
    if (decoder_ && !waiting_) {
        request(name);
        return {};
    }
    Decoded decoded;
    {
        engine::FrameCosts::Scope timed(costs_, engine::FrameCosts::Part::PictureWait);
        decoded = decode(pathOf(name));
    }
    // adopt() returns true only after inserting the entry, so at() below finds it.
    if (!adopt(name, decoded)) return {};
    return pictures_.at(name).view;
}

// Late assets are asked for by a path with the "pictures/" prefix, while the cache's own maps use
// the bare name.
bool TextureCache::onItsWay(const std::string& name) {
    return late_ && late_->onItsWay("pictures/" + name);
}

void TextureCache::waitForPictures(bool on) {
    waiting_ = on;
    if (on) finishPending();
}

void TextureCache::request(const std::string& name) {
    // A picture drawn in several frames before its result arrives is posted once: insert() reports
    // the name as already pending.
    if (!pending_.insert(name).second) return;
    // The outer function runs on the worker and uses only its own copy of the path; the function
    // it returns runs at delivery and is the one that touches the cache. The shared_ptr lets that
    // function be copied without copying the pixels.
    const bool posted = decoder_->post([this, name, path = pathOf(name)] {
        auto decoded = std::make_shared<Decoded>(decode(path));
        return [this, name, decoded] {
            // A picture already in the cache is left alone: adopting it again would overwrite its
            // texture pointer without destroying the texture and count its bytes twice.
            if (pending_.erase(name) && !pictures_.count(name)) adopt(name, *decoded);
        };
    });
    // A name left in pending_ without a job would never be posted again, and its picture would
    // stay empty.
    if (!posted) pending_.erase(name);
}

void TextureCache::waitForDecoder() {
    if (decoder_) decoder_->waitIdle();
}

void TextureCache::finishPending() {
    if (!decoder_ || pending_.empty()) return;
    {
        engine::FrameCosts::Scope timed(costs_, engine::FrameCosts::Part::PictureWait);
        decoder_->waitIdle();
    }
    // Delivery runs adopt(), which times its own uploads, so it stays outside the scope that
    // measures the wait.
    decoder_->deliverResults();
}

// Any thread: reads and decodes the file and cuts out its covered part. The header's size is
// checked before the rest of the file is read and before the decoder takes any memory for the
// pixels.
TextureCache::Decoded TextureCache::decode(const std::string& path) {
    Decoded out;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out.outcome = engine::fail("cannot read " + path);
            return out;
        }
        std::string bytes(24, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file shorter than 24 bytes leaves only what was really read, so the header check sees
        // no padding.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        const auto size = pngHeaderSize(bytes);
        const engine::Status decodable = size ? checkPictureSize(*size) : engine::fail(size.error());
        if (!decodable) {
            out.outcome = decodable;
            out.refused = true;
            return out;
        }
        // Reading goes on from where the header ended, so bytes holds the file from its first
        // byte, as the decoder needs.
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        engine::Texture pixels;
        if (engine::Status decoded = decodePng(bytes, pixels); !decoded) {
            out.outcome = decoded;
            return out;
        }
        out.width = pixels.width;
        out.height = pixels.height;
        const int pitch = pixels.width * 4;
        out.coverage = PictureCoverage::of(pixels.rgba.data(), pixels.width, pixels.height, pitch);
        // A picture with nothing visible still gets a texture (of one pixel), so that it is
        // not taken for a file that failed.
        const PictureCoverage& c = out.coverage;
        out.cropW = std::max(c.w, 1);
        out.cropH = std::max(c.h, 1);
        if (c.x == 0 && c.y == 0 && c.w == pixels.width && c.h == pixels.height) {
            out.crop = std::move(pixels.rgba);  // nothing to cut away: no copy
        } else {
            // resize() fills with zeros, so a picture with nothing visible, whose loop below
            // copies no row, becomes one transparent pixel.
            out.crop.resize(bytesOf(out.cropW, out.cropH));
            // Takes the covered part of each row. For a picture 100 wide with coverage {10, 20,
            // 30, 5}, the first row is 120 bytes from offset 20 * 400 + 40 = 8040, the second 120
            // bytes from 8440.
            for (int y = 0; y < c.h; ++y)
                std::memcpy(&out.crop[static_cast<std::size_t>(y) * c.w * 4],
                            &pixels.rgba[static_cast<std::size_t>(c.y + y) * pitch +
                                         static_cast<std::size_t>(c.x) * 4],
                            static_cast<std::size_t>(c.w) * 4);
        }
    } catch (const std::exception& e) {
        // An exception, such as memory running out, becomes an ordinary failure. The reset drops
        // any half-cut pixels and sizes first.
        out = {};
        out.outcome = engine::fail(std::string("cannot decode ") + path + ": " + e.what());
    }
    return out;
}

// Main thread: makes the texture of a decoded picture (only its covered part: a clothing layer
// the size of the whole figure shrinks to the rectangle around the clothing). A failure is
// logged once and remembered.
bool TextureCache::adopt(const std::string& name, Decoded& decoded) {
    if (decoded.outcome) {
        engine::FrameCosts::Scope timed(costs_, engine::FrameCosts::Part::PictureUpload, &name);
        ++decodes_;
        TextureView view;
        view.width = decoded.width;
        view.height = decoded.height;
        view.coverage = decoded.coverage;
        view.originX = decoded.coverage.x;
        view.originY = decoded.coverage.y;
        view.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         decoded.cropW, decoded.cropH);
        // Both steps must succeed before anything enters the cache; otherwise the outcome is
        // turned into a failure and handled below like a decoding error.
        if (view.texture &&
            SDL_UpdateTexture(view.texture, nullptr, decoded.crop.data(), decoded.cropW * 4) == 0) {
            prepare(view.texture);
            view.stamp = stamps_.next();
            PictureEntry& entry = pictures_[name];
            entry.view = view;
            // Counts the cut-out part, not the picture: a 1000 x 1000 layer covered over 100 x 200
            // costs 80,000 bytes instead of 4,000,000.
            entry.bytes = bytesOf(decoded.cropW, decoded.cropH);
            entry.lastUsed = frame_;
            bytes_ += entry.bytes;
            return true;
        }
        if (view.texture) SDL_DestroyTexture(view.texture);
        decoded.outcome = engine::fail(std::string("cannot make a texture: ") + SDL_GetError());
    }
    // Asked for just before its file came, or by the first screen's read-ahead: it is asked again.
    if (onItsWay(name)) return false;
    const std::string& why = decoded.outcome.error();
    log_.write(decoded.refused ? "render: picture " + name + " refused: " + why
                               : "render: cannot load picture " + name + ": " + why);
    // Nothing takes a name out of failed_, so this picture stays empty for the life of the cache,
    // even if its file is replaced.
    failed_.insert(name);
    return false;
}

TextureView TextureCache::runtime(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || texture->empty()) return {};
    // A first use creates the entry here; its empty owner differs from the texture, so it takes
    // the same path as a reused address.
    RuntimeEntry& entry = runtime_[texture.get()];
    entry.lastUsed = frame_;
    // The same address may belong to a new texture once the old one is gone.
    if (entry.owner.lock() != texture) {
        entry.owner = texture;
        entry.version = texture->version - 1;  // forces an upload
    }
    // A failed upload is not retried until the pixels change, so it costs one log line.
    if (entry.version != texture->version) {
        entry.version = texture->version;
        if (!upload(entry, *texture)) free(entry);
    }
    return entry.view;
}

bool TextureCache::upload(RuntimeEntry& entry, engine::Texture& pixels) {
    // SDL would read past the end of a buffer shorter than its stated size.
    if (pixels.rgba.size() < bytesOf(pixels.width, pixels.height)) return false;
    engine::FrameCosts::Scope timed(costs_, engine::FrameCosts::Part::PixelsUpload);
    // An SDL texture has a fixed size, so only a change of size needs a new one; otherwise the
    // pixels are replaced in place and bytes_ stays as it is.
    if (!entry.view.texture || entry.view.width != pixels.width ||
        entry.view.height != pixels.height) {
        free(entry);
        entry.view.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
        if (!entry.view.texture) {
            log_.write(std::string("render: cannot make a texture of ") +
                       std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                       " pixels: " + SDL_GetError());
            return false;
        }
        prepare(entry.view.texture);
        entry.view.width = pixels.width;
        entry.view.height = pixels.height;
        entry.bytes = bytesOf(pixels.width, pixels.height);
        bytes_ += entry.bytes;
    }
    // Must come before the pixels are given up below. Run-time textures are not cut, so the origin
    // stays (0, 0).
    entry.view.coverage = PictureCoverage::of(pixels.rgba.data(), pixels.width, pixels.height,
                                              pixels.width * 4);
    entry.view.stamp = stamps_.next();
    if (SDL_UpdateTexture(entry.view.texture, nullptr, pixels.rgba.data(), pixels.width * 4) != 0) return false;
    entry.onlyCopy = !pixels.keepPixels;
    // Swapping with an empty vector returns the memory, where clear() would keep the capacity.
    if (entry.onlyCopy) std::vector<std::uint8_t>().swap(pixels.rgba);
    return true;
}

void TextureCache::free(PictureEntry& entry) {
    if (entry.view.texture) SDL_DestroyTexture(entry.view.texture);
    bytes_ -= entry.bytes;
    entry = {};
}

// Keeps owner and version, unlike the overload for pictures: runtime() needs them to see that
// these pixels were already tried.
void TextureCache::free(RuntimeEntry& entry) {
    if (entry.view.texture) SDL_DestroyTexture(entry.view.texture);
    bytes_ -= entry.bytes;
    entry.view = {};
    entry.bytes = 0;
}

// A sprite whose run-time pixels are empty or fail to upload draws nothing; its picture name is
// not tried instead.
TextureView TextureCache::of(const engine::Sprite& sprite) {
    return sprite.texture ? runtime(sprite.texture) : picture(sprite.picture);
}

bool TextureCache::holdsRuntime(const engine::Texture* texture) const {
    return runtime_.count(texture) != 0;
}

// Unlike trimTo(), this looks at neither lastUsed nor onlyCopy, so the caller must name everything
// it still needs.
std::size_t TextureCache::release(const std::unordered_set<std::string>& keepPictures,
                                  const std::unordered_set<const engine::Texture*>& keepTextures,
                                  const std::unordered_set<std::uint64_t>& keepStamps) {
    std::size_t freed = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (keepPictures.count(it->first) || keepStamps.count(it->second.view.stamp)) {
            ++it;
            continue;
        }
        free(it->second);
        it = pictures_.erase(it);
        ++freed;
    }
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        // The owner is tested as well as the address, since a kept address may belong to a newer
        // texture than the one this entry was made for.
        const bool kept = !it->second.owner.expired() && keepTextures.count(it->first);
        if (kept || keepStamps.count(it->second.view.stamp)) {
            ++it;
            continue;
        }
        free(it->second);
        it = runtime_.erase(it);
        ++freed;
    }
    return freed;
}

std::size_t TextureCache::dropOrphans() {
    std::size_t freed = 0;
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        free(it->second);
        it = runtime_.erase(it);
        ++freed;
    }
    return freed;
}

std::size_t TextureCache::endFrame(std::size_t budgetBytes) {
    // Orphans go first, as that alone may bring the cache within its budget.
    std::size_t freed = dropOrphans();
    if (budgetBytes > 0 && bytes_ > budgetBytes) freed += trimTo(budgetBytes);
    // Comes last: trimTo() spares entries whose lastUsed equals frame_, and an earlier increment
    // would expose what was just drawn.
    ++frame_;
    return freed;
}

// Frees the textures drawn longest ago until the cache fits the budget; what this frame drew
// stays even when that alone is over it.
std::size_t TextureCache::trimTo(std::size_t budgetBytes) {
    // Exactly one of the two pointers is set. They stay valid while other entries are erased,
    // because unordered_map does not move its elements.
    struct Candidate {
        std::uint64_t lastUsed;
        const std::string* picture;
        const engine::Texture* runtime;
    };
    std::vector<Candidate> candidates;
    for (auto& [name, entry] : pictures_)
        if (entry.lastUsed < frame_) candidates.push_back({entry.lastUsed, &name, nullptr});
    // Entries without bytes would free nothing, and those with onlyCopy could not be uploaded
    // again from their owner.
    for (auto& [key, entry] : runtime_)
        if (entry.lastUsed < frame_ && entry.bytes > 0 && !entry.onlyCopy)
            candidates.push_back({entry.lastUsed, nullptr, key});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.lastUsed < b.lastUsed; });
    std::size_t freed = 0;
    for (const Candidate& c : candidates) {
        // Tested before each texture: holding 100 MB with a budget of 80, candidates of 15, 10 and
        // 30 MB lose the first two and stop at 75.
        if (bytes_ <= budgetBytes) break;
        if (c.picture) {
            // Erased through the iterator, because c.picture points at this entry's own key and
            // dangles afterwards.
            auto it = pictures_.find(*c.picture);
            free(it->second);
            pictures_.erase(it);
        } else {
            auto it = runtime_.find(c.runtime);
            free(it->second);
            runtime_.erase(it);
        }
        ++freed;
    }
    return freed;
}

}  // namespace render
