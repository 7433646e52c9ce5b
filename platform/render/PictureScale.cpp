/*
 * Works out display sizes for RGBA8 pictures and produces shrunk, cropped or resampled copies on
 * the CPU, never writing to the source. The size functions are pure arithmetic: the box rule turns
 * a covering box into plain bounds and hands them to the fitting rule, which the averaging shrink
 * also uses. Cropping copies rows untouched, while the bilinear path takes its output size from
 * the caller and so can enlarge as well. No state is shared between calls, so they can be used in
 * any order.
 */
#include "platform/render/PictureScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// The tighter bound wins: 2000x1000 in 500x500 gives ratios 0.25 and 0.5, so 0.25 is used and the
// result is 500x250.
FittedSize fitInside(int width, int height, int maxWidth, int maxHeight) {
    if (width <= 0 || height <= 0) return {0, 0};
    double scale = 1.0;
    if (maxWidth > 0) scale = std::min(scale, static_cast<double>(maxWidth) / width);
    if (maxHeight > 0) scale = std::min(scale, static_cast<double>(maxHeight) / height);
    if (scale >= 1.0) return {width, height};
    // Very thin pictures would round to nothing: 4000x2 at scale 0.025 has a height of 0.05, which
    // is raised to 1.
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

FittedSize sizeFor(int width, int height, const PictureBox& box) {
    if (!box.cover || width <= 0 || height <= 0) return fitInside(width, height, box.width, box.height);
    double scale = 0;
    // Covering takes the larger ratio, so both sides reach the box: 1000x500 in 200x200 gives 0.2
    // and 0.4, hence 400x200, with the extra width left for cutToShape to remove.
    if (box.width > 0) scale = std::max(scale, static_cast<double>(box.width) / width);
    if (box.height > 0) scale = std::max(scale, static_cast<double>(box.height) / height);
    if (scale <= 0 || scale >= 1.0) return {width, height};
    // A bound that rounds to 0 counts as no limit in fitInside, so the other side alone then sets
    // the scale.
    return fitInside(width, height, static_cast<int>(std::lround(width * scale)),
                     static_cast<int>(std::lround(height * scale)));
}

namespace {

// The first source index that output index i covers when n source pixels map onto m.
int sourceStart(int i, int n, int m) { return static_cast<int>(static_cast<long long>(i) * n / m); }

}  // namespace

engine::Texture shrinkToFit(const engine::Texture& picture, int maxWidth, int maxHeight) {
    const FittedSize size = fitInside(picture.width, picture.height, maxWidth, maxHeight);
    if (size.width == picture.width && size.height == picture.height) return picture;
    const int w = picture.width;
    engine::Texture out;
    out.width = size.width;
    out.height = size.height;
    out.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    // Sums of one output row: alpha-weighted colour and alpha, per output column.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(size.width) * 4);
    // One extra entry closes the last column's range. Shrinking 10 pixels to 4 gives starts 0, 2,
    // 5, 7, 10, so the columns average 2, 3, 2 and 3 pixels, with no gap or overlap.
    std::vector<int> columnStart(size.width + 1);
    for (int x = 0; x <= size.width; ++x) columnStart[x] = sourceStart(x, w, size.width);
    for (int y = 0; y < size.height; ++y) {
        const int y0 = sourceStart(y, picture.height, size.height);
        const int y1 = sourceStart(y + 1, picture.height, size.height);
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = &picture.rgba[static_cast<std::size_t>(sy) * w * 4];
            for (int x = 0; x < size.width; ++x) {
                std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 4];
                for (int sx = columnStart[x]; sx < columnStart[x + 1]; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                    // Colour counts in proportion to alpha: an opaque red pixel beside a clear
                    // black one sums to 65025 red over 255 alpha, which stays 255 red instead of
                    // halving.
                    s[0] += p[0] * p[3];
                    s[1] += p[1] * p[3];
                    s[2] += p[2] * p[3];
                    s[3] += p[3];
                }
            }
        }
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * size.width * 4];
        for (int x = 0; x < size.width; ++x) {
            const std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 4];
            const std::uint64_t count =
                static_cast<std::uint64_t>(y1 - y0) * (columnStart[x + 1] - columnStart[x]);
            std::uint8_t* p = dst + static_cast<std::size_t>(x) * 4;
            // With no alpha in the block there is no weight to divide by, so the pixel becomes
            // clear black.
            if (s[3] == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Colour is divided by the summed alpha, but alpha by the pixel count; adding half the
            // divisor rounds to nearest. Alphas 255 and 0 give (255 + 1) / 2 = 128.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]);
            p[3] = static_cast<std::uint8_t>((s[3] + count / 2) / count);
        }
    }
    out.touch();
    return out;
}

engine::Texture cutToShape(const engine::Texture& picture, const PictureBox& box) {
    if (!box.cover || box.width <= 0 || box.height <= 0 || picture.width <= 0 || picture.height <= 0) return picture;
    const float shape = static_cast<float>(box.width) / static_cast<float>(box.height);
    const float own = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    int x = 0, y = 0, w = picture.width, h = picture.height;
    // A picture wider than the box loses columns and a taller one loses rows. For a square box,
    // 1000x500 keeps w = 500 from x = 250; an odd overhang leaves the spare pixel on the right or
    // bottom.
    if (own > shape) {
        w = std::max(1, engine::roundPixels(static_cast<float>(picture.height) * shape));
        x = (picture.width - w) / 2;
    } else if (own < shape) {
        h = std::max(1, engine::roundPixels(static_cast<float>(picture.width) / shape));
        y = (picture.height - h) / 2;
    }
    if (w == picture.width && h == picture.height) return picture;
    engine::Texture cut;
    cut.width = w;
    cut.height = h;
    cut.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Source rows are picture.width apart but the cut's are only w, so each row needs its own
    // copy.
    for (int row = 0; row < h; ++row)
        std::memcpy(&cut.rgba[static_cast<std::size_t>(row) * rowBytes],
                    &picture.rgba[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(picture.width) +
                                   static_cast<std::size_t>(x)) * 4],
                    rowBytes);
    cut.touch();
    return cut;
}

engine::Texture resampledPart(const engine::Texture& picture, int x, int y, int width, int height, int outWidth,
                              int outHeight) {
    engine::Texture out;
    const int x0 = std::clamp(x, 0, picture.width), y0 = std::clamp(y, 0, picture.height);
    const int w = std::min(width, picture.width - x0), h = std::min(height, picture.height - y0);
    // An empty part or output size gives back a texture with no size or pixels set.
    if (w <= 0 || h <= 0 || outWidth <= 0 || outHeight <= 0) return out;
    out.width = outWidth;
    out.height = outHeight;
    out.rgba.resize(static_cast<std::size_t>(outWidth) * outHeight * 4);
    auto at = [&](int px, int py, int channel) {
        return static_cast<float>(
            picture.rgba[(static_cast<std::size_t>(y0 + py) * picture.width + (x0 + px)) * 4 + channel]);
    };
    for (int oy = 0; oy < outHeight; ++oy) {
        // Pixel centres of the output mapped onto the part's pixel centres.
        const float fy = std::clamp((static_cast<float>(oy) + 0.5f) * h / outHeight - 0.5f, 0.0f, h - 1.0f);
        // Halving 4 rows to 2 puts fy at 0.5 and 2.5, midway between row pairs. At the last row yb
        // stays on ya, so nothing past the part is read.
        const int ya = static_cast<int>(fy), yb = std::min(ya + 1, h - 1);
        const float ty = fy - static_cast<float>(ya);
        for (int ox = 0; ox < outWidth; ++ox) {
            const float fx = std::clamp((static_cast<float>(ox) + 0.5f) * w / outWidth - 0.5f, 0.0f, w - 1.0f);
            const int xa = static_cast<int>(fx), xb = std::min(xa + 1, w - 1);
            const float tx = fx - static_cast<float>(xa);
            std::uint8_t* dst = &out.rgba[(static_cast<std::size_t>(oy) * outWidth + ox) * 4];
            // Each channel is blended on its own, alpha included, without the alpha weighting that
            // shrinkToFit applies.
            for (int c = 0; c < 4; ++c) {
                const float top = at(xa, ya, c) + (at(xb, ya, c) - at(xa, ya, c)) * tx;
                const float bottom = at(xa, yb, c) + (at(xb, yb, c) - at(xa, yb, c)) * tx;
                dst[c] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
    return out;
}

}  // namespace render
