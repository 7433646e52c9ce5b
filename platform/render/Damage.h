#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/DrawCommand.h"

namespace render {

// Where two draw lists of one frame size draw different pixels, as a few rectangles in frame
// pixels. A pixel can differ only where a draw of one list has no equal partner in the other
// (partners matched in order, as a longest common subsequence): everywhere else the same draws
// cover it in the same order. So the damage is the union of the unmatched draws' bounds.
//
// The rectangles never overlap and cover the changed bounds exactly, but for changes that lie
// close together, which are joined (see cover). It knows nothing of any backend: a target that
// keeps its last frame redraws these rectangles (clipped to them) and presents only them.
class Damage {
public:
    // Changed areas: at most this many; beyond it the two whose join wastes least are joined.
    // (Cut apart where they overlap, they may make a few more rectangles.)
    static constexpr std::size_t kMaxRects = 8;
    // Two changed areas whose join adds no more than this many pixels are joined anyway.
    static constexpr long long kJoinFreely = 4096;

    static Damage between(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after,
                          int width, int height);
    // The whole frame.
    static Damage whole(int width, int height);

    // The damage grown so that each of `draws` for which `whole(draw)` holds and that reaches
    // into a rectangle lies wholly inside that rectangle: such a draw may then be drawn again
    // unclipped, for a renderer whose clipped draws come out differently (SDL's software
    // renderer steps through a scaled picture from the clip's edge). Rectangles that come to
    // overlap are joined, so they still never overlap.
    Damage holdingWhole(const std::vector<DrawCommand>& draws, bool (*whole)(const DrawCommand&), int width,
                        int height) const;

    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Pixels covered, counting overlaps once (the rectangles never overlap).
    long long area() const;

    // The pixels a draw may touch in a frame of that size: its rectangle (turned), inside its
    // clip and the frame, on whole pixels with one pixel to spare for filtering at the edges.
    static SDL_Rect boundsOf(const DrawCommand& d, int width, int height);

    void add(SDL_Rect r);

private:
    void cover(std::vector<SDL_Rect> rects);
    std::vector<SDL_Rect> rects_;
};

}  // namespace render
