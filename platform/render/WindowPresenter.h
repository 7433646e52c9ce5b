#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace render {

// How a window shows a drawn frame, and whether it keeps it. Where the platform keeps the
// window's last frame, the renderer redraws only what changed and this presents only that:
//   CopySubBuffer  an OpenGL window on X11 with GLX_MESA_copy_sub_buffer (Mesa): the back buffer
//                  is never swapped, the changed rectangles are copied from it to the screen.
//   WindowSurface  SDL's software renderer: it draws into the window's surface, which keeps its
//                  pixels; the changed rectangles are copied from it to the screen.
// Elsewhere (Swap: after a swap the back buffer's contents are undefined) each changed frame is
// drawn whole and swapped in. Neither GLX_EXT_buffer_age nor EGL_EXT_buffer_age is offered by
// Mesa's software GL on X11 (drisw), where copy_sub_buffer is.
class WindowPresenter {
public:
    enum class Kind { Swap, CopySubBuffer, WindowSurface };

    WindowPresenter() = default;
    // For the renderer made on the window; `keep` false always swaps.
    static WindowPresenter detect(SDL_Window* window, SDL_Renderer* renderer, bool keep);

    Kind kind() const { return kind_; }
    bool keepsFrame() const { return kind_ != Kind::Swap; }
    const char* name() const;

    // Shows what was drawn: the rectangles (output pixels, top-left origin) or, with none, all
    // of the output.
    void present(const std::vector<SDL_Rect>& rects, int outputW, int outputH) const;
    // Mesa's kept back buffer takes a resized window's size only at a swap; until then a copy of
    // the window's new size from it is refused by the X server, which ends the program.
    bool buffersResizeAtSwap() const { return kind_ == Kind::CopySubBuffer; }
    // Shows what was drawn by swapping buffers, whatever the kind.
    void swap() const { SDL_RenderPresent(renderer_); }

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    Kind kind_ = Kind::Swap;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySubBuffer copySubBuffer_ = nullptr;
};

}  // namespace render
