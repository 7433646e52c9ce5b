#include "platform/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

namespace {

// Touching or overlapping: joining them leaves no gap to redraw needlessly.
bool touches(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect join(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Beyond this many pairs in the middle the lists are taken as wholly different.
constexpr std::size_t kMaxPairs = std::size_t{1} << 20;

// Which draws of `a` and `b` pair up, in order; the rest changed. The common ends are matched
// first (most frames change a few draws in the middle), the middle by a longest common
// subsequence.
void unmatched(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b, std::vector<bool>& freeA,
               std::vector<bool>& freeB) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
    freeA.assign(a.size(), false);
    freeB.assign(b.size(), false);
    for (std::size_t i = 0; i < n; ++i) freeA[head + i] = true;
    for (std::size_t j = 0; j < m; ++j) freeB[head + j] = true;
    if (n == 0 || m == 0 || n * m > kMaxPairs) return;
    // Lengths of the longest common subsequences of the suffixes, then one walk that pairs.
    std::vector<std::uint16_t> len((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return len[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[head + i] == b[head + j]
                           ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (a[head + i] == b[head + j]) {
            freeA[head + i] = freeB[head + j] = false;
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

}  // namespace

SDL_Rect Damage::boundsOf(const DrawCommand& d, int width, int height) {
    float x0 = d.dst.x, y0 = d.dst.y, x1 = d.dst.x + d.dst.w, y1 = d.dst.y + d.dst.h;
    if (d.angle != 0) {
        // The turn is about dst's corner plus centre.
        const float cx = d.dst.x + d.centre.x, cy = d.dst.y + d.centre.y;
        const float rad = d.angle * 3.14159265358979f / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        const float xs[2] = {x0 - cx, x1 - cx}, ys[2] = {y0 - cy, y1 - cy};
        x0 = y0 = std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::lowest();
        for (float x : xs)
            for (float y : ys) {
                const float px = cx + x * c - y * s, py = cy + x * s + y * c;
                x0 = std::min(x0, px), x1 = std::max(x1, px);
                y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
    }
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return {0, 0, width, height};
    auto lo = [](float v, int limit) { return std::clamp(static_cast<int>(std::floor(v)) - 1, 0, limit); };
    auto hi = [](float v, int limit) { return std::clamp(static_cast<int>(std::ceil(v)) + 1, 0, limit); };
    int l = lo(x0, width), t = lo(y0, height), r = hi(x1, width), b = hi(y1, height);
    if (d.clipped) {
        l = std::max(l, d.clip.x), t = std::max(t, d.clip.y);
        r = std::min(r, d.clip.x + d.clip.w), b = std::min(b, d.clip.y + d.clip.h);
    }
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
}

Damage Damage::between(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after, int width,
                       int height) {
    Damage damage;
    std::vector<bool> freeBefore, freeAfter;
    unmatched(before, after, freeBefore, freeAfter);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (freeBefore[i]) damage.add(boundsOf(before[i], width, height));
    for (std::size_t j = 0; j < after.size(); ++j)
        if (freeAfter[j]) damage.add(boundsOf(after[j], width, height));
    return damage;
}

Damage Damage::whole(int width, int height) {
    Damage damage;
    damage.add({0, 0, width, height});
    return damage;
}

long long Damage::area() const {
    long long sum = 0;
    for (const SDL_Rect& r : rects_) sum += areaOf(r);
    return sum;
}

// Keeps the rectangles apart: a new one that touches others swallows them, until none touches.
void Damage::add(SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            if (touches(rects_[i], r)) {
                r = join(rects_[i], r);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
    }
    rects_.push_back(r);
    limit();
}

void Damage::limit() {
    while (rects_.size() > kMaxRects) {
        std::size_t bestI = 0, bestJ = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const long long growth = areaOf(join(rects_[i], rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
                if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
            }
        const SDL_Rect joined = join(rects_[bestI], rects_[bestJ]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestJ));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestI));
        add(joined);  // it may now touch others
    }
}

}  // namespace render
