// The browser's frame loop: the page's animation frames drive the game. Before the first
// frame the storage folder is mounted on IndexedDB (IDBFS) and filled from it, so the game
// starts with the store and the pictures of earlier visits.

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Game.h"
#include "app/Loops.h"
#include "platform/engine/Clock.h"
#include "platform/input/Controls.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Utf8.h"
#include "platform/share/PictureInbox.h"
#include "platform/storage/Durability.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// Mounts IDBFS on `dir` and copies the database's files in; sets *ready to 1 when they are
// there, 2 when the database cannot be read (the game then starts with an empty folder that
// it cannot keep).
EM_JS(void, dressup_mount_storage, (const char* dirPtr, int* ready), {
    const dir = UTF8ToString(dirPtr);
    Module.dressupStorageDir = dir;
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.error("storage: cannot mount IndexedDB on " + dir + ": " + e);
        HEAP32[ready >> 2] = 2;
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) console.error("storage: cannot read the saved files from IndexedDB: " + err);
        HEAP32[ready >> 2] = err ? 2 : 1;
    });
});

// Tells the page how far the game is (it hides its loading indicator at the first frame) and
// what a frame cost, for the page's own measurements; a long frame also says where its time
// went (`detail`, JSON, else null).
EM_JS(void, dressup_report_frame, (int frame, double ms, int changed, const char* detail), {
    if (Module.onGameFrame) Module.onGameFrame(frame, ms, changed !== 0, detail ? JSON.parse(UTF8ToString(detail)) : null);
});

// The canvas is sized by the page's style sheet; SDL reads that size back on a resize event,
// which the first frame sends, since the window was created at the design size.
EM_JS(void, dressup_fit_canvas, (), { window.dispatchEvent(new Event("resize")); });

// The second part of the data download (web/Browser.cmake): the pictures the first screens do
// not draw. Fetched once the first frame is up, so that it never delays it; its loader writes
// each file into the game's file system as it comes, and the game draws it from then on.
EM_JS(void, dressup_fetch_later_assets, (), {
    const script = document.createElement("script");
    script.src = "dressup-later.js";
    script.onerror = () => console.error("the game's pictures could not be fetched (dressup-later.js)");
    document.body.appendChild(script);
});

// The gallery's "add a picture" opens the page's file picker; what is picked comes back through
// dressup_picture_arrived.
EM_JS(void, dressup_choose_picture, (), {
    if (Module.dressupPictures) Module.dressupPictures.choose();
});

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

struct Page {
    explicit Page(const Options& o) : options(o) {}
    Options options;
    std::string storageDir;
    alignas(4) int storageReady = 0;
    std::unique_ptr<Game> game;
    engine::RealClock clock;
    double lastFrameAt = 0;
    double startMs = 0;  // the game's start, made on the callback before the first frame
    std::string lastScene;
    int sceneFrame = 0;  // frames since the scene came in
    int frames = 0;
    bool failed = false;
};

// The folder and its parents exist before IDBFS is mounted on it.
std::string prepareStorageDir(const Options& options) {
    std::string dir = options.storage.empty() ? platform::Storage::defaultDir() : options.storage;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

bool startGame(Page& page) {
    page.game = std::make_unique<Game>(page.options);
    page.game->engine().timeEachCall(true);  // a long frame tells the page its slowest call
    if (const engine::Status started = page.game->start(true); !started) {
        std::fprintf(stderr, "dressup: the game could not start: %s\n", started.error().c_str());
        return false;
    }
    page.game->inbox().setChooser([] { dressup_choose_picture(); });
    dressup_fit_canvas();
    return true;
}

// A frame longer than this tells the page where its time went.
constexpr double kDetailedFrameMs = 16.7;

// Where a long frame's time went, as JSON: the scene and how many frames it has run, the
// events' handling, the engine's parts, and (for the first frame) the game's start before it.
std::string frameDetail(Game& game, const Page& page, double eventsMs) {
    char head[160];
    std::snprintf(head, sizeof head, "{\"sceneFrame\":%d,\"events\":%.1f,", page.sceneFrame, eventsMs);
    std::string out = head + std::string("\"scene\":") + jsonString(game.engine().sceneName());
    if (page.frames == 1) {
        std::snprintf(head, sizeof head, ",\"gameStart\":%.1f", page.startMs);
        out += head;
    }
    return out + ",\"costs\":" + game.engine().frameCosts().json() + "}";
}

void runFrame(Game& game, Page& page) {
    const double eventsFrom = emscripten_get_now();
    for (SDL_Event ev; SDL_PollEvent(&ev);) {
        game.renderer()->handle(ev);
        game.sdlInput()->handle(ev);
    }
    const std::uint64_t changedBefore = game.renderer()->changedFrames();
    const double start = emscripten_get_now();
    game.engine().frame(page.clock.nextFrameDuration());
    const double ms = emscripten_get_now() - start;
    const double eventsMs = start - eventsFrom;
    ++page.frames;
    if (game.engine().sceneName() != page.lastScene) {
        page.lastScene = game.engine().sceneName();
        page.sceneFrame = 0;
    }
    ++page.sceneFrame;
    const bool changed = game.renderer()->changedFrames() != changedBefore;
    const std::string detail = ms + eventsMs > kDetailedFrameMs || page.frames == 1 ? frameDetail(game, page, eventsMs) : "";
    dressup_report_frame(page.frames, ms, changed, detail.empty() ? nullptr : detail.c_str());
    if (page.frames == 1) dressup_fetch_later_assets();
}

// The least time between two game frames. A browser may call back faster than the display
// (a headless one does, up to 200 times a second): every frame sent faster than the GPU process
// draws them queues up behind the others, and the next call that waits for it (a picture upload)
// then waits for the whole queue. A 60 Hz display's callbacks, late by a few milliseconds, still
// each make a frame.
constexpr double kLeastFrameGapMs = 12;

void onAnimationFrame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    if (page.failed) return;
    const double now = emscripten_get_now();
    if (page.lastFrameAt > 0 && now - page.lastFrameAt < kLeastFrameGapMs) return;
    page.lastFrameAt = now;
    if (!page.game) {
        if (page.storageReady == 0) return;  // IndexedDB still reading
        const double startFrom = emscripten_get_now();
        const bool started = startGame(page);
        page.startMs = emscripten_get_now() - startFrom;
        if (!started) {
            page.failed = true;
            emscripten_cancel_main_loop();
            return;
        }
    }
    runFrame(*page.game, page);
}

Page* thePage = nullptr;

}  // namespace

// Never returns to main(): the page's event loop runs the frames from here on, and the game
// lives as long as the page.
int run(const Options& options) {
    auto* page = new Page(options);
    thePage = page;
    page->storageDir = prepareStorageDir(options);
    if (page->options.storage.empty()) page->options.storage = page->storageDir;
    dressup_mount_storage(page->storageDir.c_str(), &page->storageReady);
    emscripten_set_main_loop_arg(onAnimationFrame, page, 0, 1);
    return 0;
}

}  // namespace app

// Where a screen object is on the page, for the page's own scripts (its tests among them): the
// object at `path` (as a script names it) as JSON {"x","y","window","active","children"}: its
// centre in CSS pixels of the canvas, the window's size as the game sees it, or null when there is no such object or no game yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dressup_locate(const char* path) {
    static std::string answer;
    answer = "null";
    app::Game* game = app::thePage ? app::thePage->game.get() : nullptr;
    engine::GameObject* object = game ? game->engine().findPath(path) : nullptr;
    if (!object || !game->display()) return answer.c_str();
    const engine::Vec2 centre = input::centreOf(*object);
    const engine::Vec2 at = game->display()->letterbox().toWindow(centre.x, centre.y);
    std::string children;
    for (const auto& child : object->children())
        children += (children.empty() ? "" : ",") + app::jsonString(child->name());
    int w = 0, h = 0;
    SDL_GetWindowSize(game->display()->window(), &w, &h);
    answer = "{\"x\":" + std::to_string(at.x) + ",\"y\":" + std::to_string(at.y) +
             ",\"window\":[" + std::to_string(w) + "," + std::to_string(h) + "]" +
             ",\"active\":" + (object->activeInHierarchy() ? "true" : "false") + ",\"children\":[" + children + "]}";
    return answer.c_str();
}

// Another tab of the game asks to become the one that writes the storage (index.html): this
// tab's frames stop, so the game changes nothing more, and one more copy of the storage folder
// into IndexedDB is asked for, which covers every change made until now; the page waits for it
// before it lets the other tab go on.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_hand_over() {
    emscripten_pause_main_loop();
    if (app::thePage) platform::persistFolder(app::thePage->storageDir);
}

// The largest picture file the page hands in; it does not read a larger one.
extern "C" EMSCRIPTEN_KEEPALIVE double dressup_picture_limit() {
    return static_cast<double>(platform::PictureInbox::kMaxFileBytes);
}

// A picture picked or dropped onto the page, which wrote it to the temporary file `path` of the
// memory file system (empty when it was too large to read: `bytes` says how large); `name` is
// the file's own name, for the log. The game takes it in as a desktop drop; the file is removed.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_picture_arrived(const char* path, const char* name, double bytes) {
    const std::string file = path;
    app::Game* game = app::thePage ? app::thePage->game.get() : nullptr;
    if (game) {
        std::string origin = input::utf8::withoutControls(name);
        if (file.empty())
            game->inbox().refuse(std::move(origin), platform::PictureInbox::tooLarge(static_cast<std::uint64_t>(bytes)));
        else
            game->inbox().deliverFile(file, std::move(origin));
    }
    if (!file.empty()) std::remove(file.c_str());
}

namespace app {
namespace {

input::InputField* fieldWithKeyboard() {
    app::Game* game = app::thePage ? app::thePage->game.get() : nullptr;
    if (!game) return nullptr;
    for (input::InputField* field : game->engine().findObjectsOfType<input::InputField>())
        if (field->focused) return field;
    return nullptr;
}

}  // namespace
}  // namespace app

// The text of the field that has the keyboard ("" when none has), which the page's text box
// shows when a phone's keyboard starts typing into it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dressup_typed_text() {
    static std::string text;
    const input::InputField* field = app::fieldWithKeyboard();
    text = field ? field->text : "";
    return text.c_str();
}

// The page's text box now holds `typed` (UTF-8). While a phone's keyboard types into that box,
// the box is the one source of the name: the field that has the keyboard takes the box's whole
// text at once, in this call (the page calls it from the box's own input event, between two
// frames), as far as its limit lets it, and gives back the text it holds, which the box then
// shows. No change waits for a frame, so a slow frame cannot let the two drift apart.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dressup_keyboard_set(const char* typed) {
    static std::string held;
    input::InputField* field = app::fieldWithKeyboard();
    if (field) field->setText(input::utf8::withoutControls(typed));
    held = field ? field->text : "";
    return held.c_str();
}
