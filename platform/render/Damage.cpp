#include "platform/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Math.h"

namespace render {

namespace {

SDL_Rect join(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Pixels that the join of a and b covers and neither of them does.
long long wasteOfJoining(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    const long long overlap = SDL_IntersectRect(&a, &b, &both) ? areaOf(both) : 0;
    return areaOf(join(a, b)) - areaOf(a) - areaOf(b) + overlap;
}

// The pixels the rectangles cover, as rectangles that do not overlap: the frame cut into bands
// at every top and bottom edge, each band into runs of covered columns, and a run that goes on
// from the band above with the same columns joined to it.
std::vector<SDL_Rect> disjoint(const std::vector<SDL_Rect>& rects) {
    std::vector<int> edges;
    for (const SDL_Rect& r : rects) edges.push_back(r.y), edges.push_back(r.y + r.h);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<SDL_Rect> out;
    std::vector<std::size_t> open;  // the rectangles of `out` that end at the band above
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int top = edges[b], bottom = edges[b + 1];
        std::vector<std::pair<int, int>> spans;
        for (const SDL_Rect& r : rects)
            if (r.y <= top && r.y + r.h >= bottom) spans.emplace_back(r.x, r.x + r.w);
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int, int>> runs;
        for (const auto& s : spans) {
            if (!runs.empty() && s.first <= runs.back().second)
                runs.back().second = std::max(runs.back().second, s.second);
            else
                runs.push_back(s);
        }
        std::vector<std::size_t> nowOpen;
        for (const auto& [x0, x1] : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&, x0 = x0, x1 = x1](std::size_t k) {
                return out[k].x == x0 && out[k].x + out[k].w == x1;
            });
            if (above != open.end()) {
                out[*above].h = bottom - out[*above].y;
                nowOpen.push_back(*above);
            } else {
                out.push_back({x0, top, x1 - x0, bottom - top});
                nowOpen.push_back(out.size() - 1);
            }
        }
        open = std::move(nowOpen);
    }
    return out;
}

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
    auto lo = [](float v, int limit) { return std::clamp(engine::floorPixels(v) - 1, 0, limit); };
    auto hi = [](float v, int limit) { return std::clamp(engine::ceilPixels(v) + 1, 0, limit); };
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
    std::vector<bool> freeBefore, freeAfter;
    unmatched(before, after, freeBefore, freeAfter);
    std::vector<SDL_Rect> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (freeBefore[i]) changed.push_back(boundsOf(before[i], width, height));
    for (std::size_t j = 0; j < after.size(); ++j)
        if (freeAfter[j]) changed.push_back(boundsOf(after[j], width, height));
    Damage damage;
    damage.cover(std::move(changed));
    return damage;
}

Damage Damage::whole(int width, int height) {
    Damage damage;
    damage.add({0, 0, width, height});
    return damage;
}

Damage Damage::holdingWhole(const std::vector<DrawCommand>& draws, bool (*whole)(const DrawCommand&), int width,
                            int height) const {
    std::vector<SDL_Rect> rects = rects_;
    // Puts `r` in, joined with every rectangle it overlaps (and those the join then overlaps).
    auto absorb = [&rects](SDL_Rect r) {
        for (std::size_t i = 0; i < rects.size();) {
            if (!SDL_HasIntersection(&rects[i], &r)) {
                ++i;
                continue;
            }
            r = join(rects[i], r);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the larger rectangle may reach ones already passed
        }
        rects.push_back(r);
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (const DrawCommand& d : draws) {
            if (!whole(d)) continue;
            const SDL_Rect b = boundsOf(d, width, height);
            if (b.w <= 0 || b.h <= 0) continue;
            const bool reaches = std::any_of(rects.begin(), rects.end(),
                                             [&b](const SDL_Rect& r) { return SDL_HasIntersection(&r, &b); });
            const bool inOne = std::any_of(rects.begin(), rects.end(), [&b](const SDL_Rect& r) {
                SDL_Rect both;
                return SDL_IntersectRect(&r, &b, &both) && SDL_RectEquals(&both, &b);
            });
            if (reaches && !inOne) {
                absorb(b);
                grown = true;
            }
        }
    }
    Damage out;
    out.rects_ = std::move(rects);
    return out;
}

long long Damage::area() const {
    long long sum = 0;
    for (const SDL_Rect& r : rects_) sum += areaOf(r);
    return sum;
}

void Damage::add(SDL_Rect r) {
    std::vector<SDL_Rect> all = rects_;
    all.push_back(r);
    cover(std::move(all));
}

// Rectangles that lie close, or mostly over each other, are joined first (another rectangle
// costs a pass over the draws, about as much as a few thousand pixels filled); then, while
// there are too many, the two whose join wastes least. What they cover together is then cut
// into rectangles that do not overlap, so no pixel is drawn twice.
void Damage::cover(std::vector<SDL_Rect> rects) {
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    for (;;) {
        std::size_t bestI = 0, bestJ = 0;
        long long bestWaste = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long waste = wasteOfJoining(rects[i], rects[j]);
                if (waste < bestWaste) bestWaste = waste, bestI = i, bestJ = j;
            }
        if (rects.size() < 2 || (bestWaste > kJoinFreely && rects.size() <= kMaxRects)) break;
        rects[bestI] = join(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    rects_ = disjoint(rects);
}

}  // namespace render
