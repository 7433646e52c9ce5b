/*
 * Chooses how a drawn frame reaches the window and then shows it that way. detect() starts from
 * plain swapping and changes the kind only once its conditions hold, so a check that fails leaves
 * a presenter that still works by swapping. present() follows that choice, and flushes SDL's
 * queued drawing before it copies rectangles.
 */
#include "platform/render/WindowPresenter.h"

#include <SDL_syswm.h>

#include <cstring>

namespace render {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using QueryExtensions = const char* (*)(void* display, int screen);

// Whether the blank-separated `list` holds `word` whole.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    const std::size_t n = std::strlen(word);
    // Both ends are tested, so a longer name that merely contains the word is passed over. Testing
    // p == list first keeps p[-1] from reading before the string.
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
#endif

}  // namespace

WindowPresenter WindowPresenter::detect(SDL_Window* window, SDL_Renderer* renderer, bool keep) {
    WindowPresenter p;
    p.window_ = window;
    p.renderer_ = renderer;
    if (!keep || !window || !renderer) return p;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string backend = info.name ? info.name : "";
    if (backend == "software") {
        p.kind_ = Kind::WindowSurface;
        return p;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (backend != "opengl") return p;
    SDL_SysWMinfo wm;
    // SDL requires the caller's version in the structure before it fills in the rest.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return p;
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!query || !copy) return p;
    // A function address alone proves nothing, as GLX may return one for an unsupported function;
    // the extension list decides.
    if (!hasWord(query(wm.info.x11.display, DefaultScreen(wm.info.x11.display)), "GLX_MESA_copy_sub_buffer"))
        return p;
    p.kind_ = Kind::CopySubBuffer;
    p.display_ = wm.info.x11.display;
    p.drawable_ = wm.info.x11.window;
    p.copySubBuffer_ = copy;
#endif
    return p;
}

const char* WindowPresenter::name() const {
    switch (kind_) {
        case Kind::CopySubBuffer: return "kept back buffer (GLX_MESA_copy_sub_buffer)";
        case Kind::WindowSurface: return "kept window surface (software)";
        case Kind::Swap: break;
    }
    return "swap";
}

void WindowPresenter::present(const std::vector<SDL_Rect>& rects, int outputW, int outputH) const {
    switch (kind_) {
        case Kind::Swap:
            SDL_RenderPresent(renderer_);
            return;
        case Kind::WindowSurface:
            if (rects.empty()) {
                SDL_RenderPresent(renderer_);
            } else {
                // SDL may still hold batched drawing commands, which must reach the surface before
                // it is copied.
                SDL_RenderFlush(renderer_);
                SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
            }
            return;
        case Kind::CopySubBuffer:
            SDL_RenderFlush(renderer_);
            // GL counts rows from the bottom.
            if (rects.empty()) {
                copySubBuffer_(display_, drawable_, 0, 0, outputW, outputH);
            } else {
                // The lower edge becomes the origin: in an output 600 high, a rectangle at y 10
                // with height 20 starts at row 570.
                for (const SDL_Rect& r : rects) copySubBuffer_(display_, drawable_, r.x, outputH - r.y - r.h, r.w, r.h);
            }
            return;
    }
}

}  // namespace render
