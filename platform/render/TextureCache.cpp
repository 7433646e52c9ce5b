#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/render/PictureHeader.h"

namespace render {

namespace {

void prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

}  // namespace

PictureCoverage PictureCoverage::of(const std::uint8_t* rgba, int width, int height, int pitch) {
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
        if (y0 == height) y0 = y;
        y1 = y;
    }
    PictureCoverage c;
    c.opaque = opaque && width > 0 && height > 0;
    if (x1 >= 0) c = {x0, y0, x1 - x0 + 1, y1 - y0 + 1, c.opaque};
    return c;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string picturesDir, engine::Log& log)
    : renderer_(renderer), picturesDir_(std::move(picturesDir)), log_(log) {
    const std::uint32_t pixel = 0xffffffffu;
    white_.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_.texture) {
        SDL_UpdateTexture(white_.texture, nullptr, &pixel, 4);
        prepare(white_.texture);
        white_.width = white_.height = 1;
        white_.coverage = {0, 0, 1, 1, true};
    }
}

TextureCache::~TextureCache() {
    for (auto& [name, view] : pictures_) SDL_DestroyTexture(view.texture);
    for (auto& [key, entry] : runtime_) SDL_DestroyTexture(entry.view.texture);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

TextureView TextureCache::picture(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    if (failed_.count(name)) return {};
    TextureView view = load(name);
    if (!view.texture) {
        failed_.insert(name);
        return {};
    }
    pictures_.emplace(name, view);
    return view;
}

TextureView TextureCache::load(const std::string& name) {
    const std::string path = picturesDir_ + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_.write("render: cannot load picture " + name + ": cannot read " + path);
        return {};
    }
    // The header's size is checked before the file is read on and before the decoder takes
    // any memory for the pixels; the decoder is told the format that was checked.
    std::string bytes(24, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::string problem;
    if (const auto size = pngHeaderSize(bytes, &problem)) problem = pictureSizeProblem(*size);
    if (!problem.empty()) {
        log_.write("render: picture " + name + " refused: " + problem);
        return {};
    }
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        log_.write("render: picture " + name + " refused: the file is too large");
        return {};
    }
    SDL_Surface* loaded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG");
    if (!loaded) {
        log_.write("render: cannot load picture " + name + ": " + IMG_GetError());
        return {};
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        log_.write("render: cannot convert picture " + name + ": " + SDL_GetError());
        return {};
    }
    TextureView view{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h,
                     PictureCoverage::of(static_cast<const std::uint8_t*>(surface->pixels),
                                         surface->w, surface->h, surface->pitch)};
    SDL_FreeSurface(surface);
    if (!view.texture) {
        log_.write("render: cannot make a texture of picture " + name + ": " + SDL_GetError());
        return {};
    }
    prepare(view.texture);
    return view;
}

TextureView TextureCache::runtime(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || texture->empty()) return {};
    RuntimeEntry& entry = runtime_[texture.get()];
    // The same address may belong to a new texture once the old one is gone.
    if (entry.owner.lock() != texture) {
        entry.owner = texture;
        entry.version = texture->version - 1;  // forces an upload
    }
    // A failed upload is not retried until the pixels change, so it costs one log line.
    if (entry.version != texture->version) {
        entry.version = texture->version;
        if (!upload(entry, *texture)) {
            if (entry.view.texture) SDL_DestroyTexture(entry.view.texture);
            entry.view = {};
        }
    }
    return entry.view;
}

bool TextureCache::upload(RuntimeEntry& entry, const engine::Texture& pixels) {
    const std::size_t need =
        static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4;
    if (pixels.rgba.size() < need) return false;
    if (!entry.view.texture || entry.view.width != pixels.width ||
        entry.view.height != pixels.height) {
        if (entry.view.texture) SDL_DestroyTexture(entry.view.texture);
        entry.view = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        pixels.width, pixels.height),
                      pixels.width, pixels.height, {}};
        if (!entry.view.texture) {
            log_.write(std::string("render: cannot make a texture of ") +
                       std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                       " pixels: " + SDL_GetError());
            return false;
        }
        prepare(entry.view.texture);
    }
    entry.view.coverage = PictureCoverage::of(pixels.rgba.data(), pixels.width, pixels.height,
                                              pixels.width * 4);
    return SDL_UpdateTexture(entry.view.texture, nullptr, pixels.rgba.data(), pixels.width * 4) == 0;
}

TextureView TextureCache::of(const engine::Sprite& sprite) {
    return sprite.texture ? runtime(sprite.texture) : picture(sprite.picture);
}

bool TextureCache::holdsRuntime(const engine::Texture* texture) const {
    return runtime_.count(texture) != 0;
}

std::size_t TextureCache::release(const std::unordered_set<std::string>& keepPictures,
                                  const std::unordered_set<const engine::Texture*>& keepTextures) {
    std::size_t freed = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (keepPictures.count(it->first)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = pictures_.erase(it);
        ++freed;
    }
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        if (!it->second.owner.expired() && keepTextures.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.view.texture) SDL_DestroyTexture(it->second.view.texture);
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
        if (it->second.view.texture) SDL_DestroyTexture(it->second.view.texture);
        it = runtime_.erase(it);
        ++freed;
    }
    return freed;
}

}  // namespace render
