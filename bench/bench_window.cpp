// The game in a real window, as a player runs it: CPU over 20 s of the menu (whose title,
// buttons, clouds and sparkles move all the time) and of a dressed editor where nothing moves,
// the longest frame while categories open, texture memory after browsing everything, time to
// the first frame on screen.
// Needs a display; on a machine without one:
//
//   Xvfb :99 -screen 0 1080x1920x24 &  DISPLAY=:99 build/bench_window
//
// Each figure comes from a fresh process per variant, both variants side by side, three
// repetitions:
//   today  every frame drawn into the design-size frame and copied into the window, pictures
//          decoded on the frame that first draws them, no texture budget (the old renderer);
//   new    the renderer's defaults.
// `build/bench_window MEASURE VARIANT` runs one (MEASURE: idle-menu, idle-editor, categories
// (ads as the game ships them: an interstitial may come up and close between categories),
// categories-adsoff (networks that never answer in time: only the categories), gallery-scroll (a
// gallery of 100 saved pictures dragged up and down), gallery-steps (a gallery of 5,000 loading
// its tiles), browse, first-frame).

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "app/backends/desktop/WindowLoop.h"
#include "bench/SavedPictures.h"
#include "platform/render/Png.h"
#include "platform/render/Thumbnails.h"
#include "platform/storage/Storage.h"
#include "platform/input/Controls.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident memory from /proc/self/status: "VmRSS" now, "VmHWM" at most.
double residentMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::string(key).size() + 1) / 1024.0;
    return 0;
}

render::RendererOptions optionsOf(const std::string& variant) {
    render::RendererOptions o;
    // "whole": every changed frame drawn whole, as before frames kept their pixels.
    if (variant == "whole") o.keepWindowFrame = false;
    // "threadsN": the defaults with N rasteriser threads (0: llvmpipe rasterises on the thread
    // that draws).
    if (variant.rfind("threads", 0) == 0) setenv("LP_NUM_THREADS", variant.substr(7).c_str(), 1);
    // "budgetN": the defaults with a texture budget of N MB.
    if (variant.rfind("budget", 0) == 0) o.textureBudgetBytes = std::stoul(variant.substr(6)) << 20;
    // "wholelabels": the defaults with every label one texture of its whole text (a counter makes
    // a new one each frame), as before numbers were drawn digit by digit.
    if (variant == "wholelabels") o.digitRuns = false;
    if (variant == "today") {
        o.drawIntoWindow = false;
        o.decodeOffFrame = false;
        o.textureBudgetBytes = 0;
    }
    return o;
}

// Frames as the window loop runs them (events, one frame, the rest of 1/60 s slept), with the
// work of each frame timed. Today's renderer draws every frame, so that variant invalidates
// the window before each.
class WindowDriver final : public app::ScriptDriver {
public:
    WindowDriver(app::Game& game, bool drawEveryFrame) : game_(game), drawEveryFrame_(drawEveryFrame) {}

    void frame() override {
        const auto start = Clock::now();
        for (SDL_Event ev; SDL_PollEvent(&ev);) {
            game_.renderer()->handle(ev);
            game_.sdlInput()->handle(ev);
        }
        if (drawEveryFrame_) game_.renderer()->invalidate();
        game_.engine().frame(kStep);
        const double ms = msSince(start);
        if (recording) {
            frameMs.push_back(ms);
            // Where a long frame went, as the engine measured it.
            if (ms > 16.7) longFrames.push_back(std::to_string(frameMs.size()) + ":" + std::to_string(int(ms)) + "ms" +
                                                game_.engine().frameCosts().json());
        }
        const auto next = start + std::chrono::microseconds(16667);
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    double frameStep() const override { return kStep; }
    engine::Status tapPoint(engine::Vec2 point) override {
        game_.scripted()->tap(point);
        settle();
        return {};
    }
    engine::Status tapObject(engine::GameObject& object) override {
        if (!object.activeInHierarchy()) return engine::fail(object.path() + " is hidden");
        game_.scripted()->tapObject(object);
        settle();
        return {};
    }
    engine::Status drag(engine::GameObject& object, engine::Vec2 by) override {
        game_.scripted()->drag(input::centreOf(object), by);
        settle();
        return {};
    }
    engine::Status type(engine::GameObject&, const std::string&) override { return engine::fail("not here"); }
    engine::Status shot(const std::string&) override { return engine::fail("not here"); }
    void finishWebRequests() override {
        if (web::CurlWebClient* web = game_.web()) web->finishAll();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    bool recording = false;
    std::vector<double> frameMs;
    std::vector<std::string> longFrames;

private:
    static constexpr double kStep = 1.0 / 60;
    void settle() {
        while (!game_.scripted()->idle()) frame();
    }
    app::Game& game_;
    bool drawEveryFrame_;
};

// A picture of the design size with some detail to compress, and its thumbnail, as
// `storage`/original and `storage`/thumbnails/original; then `count` saved girls made of them.
bool savePictures(const std::string& storage, int count) {
    engine::Texture picture;
    picture.width = 1080;
    picture.height = 1920;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / picture.width);
            p[1] = static_cast<std::uint8_t>(y * 255 / picture.height);
            p[2] = static_cast<std::uint8_t>((x / 40 + y / 40) % 2 ? 220 : 90);
            p[3] = 255;
        }
    const engine::Result<std::string> png = render::encodePng(picture);
    if (!png) return false;
    platform::Storage folder(storage);
    std::ofstream(storage + "/original", std::ios::binary) << *png;
    const render::Thumbnails thumbnails(folder);
    if (!thumbnails.make("original", render::PictureBox{248, 350, true})) return false;
    benchsupport::linkSavedPictures(storage, count);
    return true;
}

// Ad networks that never answer in time: no ad comes up.
const char* const kAdsOff =
    R"({"admob": {"loadSeconds": 3600}, "audienceNetwork": {"loadSeconds": 3600}, "videoNet": {"loadSeconds": 3600}})";

// The game in a window with a private storage folder, driven by script lines.
class Session {
public:
    struct Setup {
        bool adsOff = false;
        int savedPictures = 0;
    };
    explicit Session(const std::string& variant) : Session(variant, Setup{}) {}
    Session(const std::string& variant, const Setup& setup) {
        options_.storage = storage_.path();
        options_.probeUrl = probePage_.url();
        if (setup.savedPictures > 0 && !savePictures(storage_.path(), setup.savedPictures)) return;
        if (setup.adsOff) {
            options_.adSettings = adSettings_ / "ads-off.json";
            std::ofstream(options_.adSettings) << kAdsOff;
        }
        const auto made = Clock::now();
        game_ = std::make_unique<app::Game>(options_);
        makeMs = msSince(made);
        const auto started = Clock::now();
        ok_ = static_cast<bool>(game_->start(true, optionsOf(variant)));
        startMs = msSince(started);
        driver_ = std::make_unique<WindowDriver>(*game_, variant == "today");
    }
    ~Session() {
        if (game_) game_->shutdown();
    }

    bool ok() const { return ok_; }
    app::Game& game() { return *game_; }
    WindowDriver& driver() { return *driver_; }
    render::Renderer& renderer() { return *game_->renderer(); }

    bool run(const std::vector<std::string>& lines) {
        app::ScriptRunner runner(game_->engine(), *driver_);
        const app::ScriptRunner::Ending ending = runner.runLines("bench", lines);
        if (ending.outcome) return true;
        std::fprintf(stderr, "bench_window: %s\n", ending.outcome.error().c_str());
        return false;
    }
    // From the opening screen to the menu.
    bool toMenu() {
        while (game_->engine().sceneName() != "Main") driver_->frame();
        driver_->frames(2);
        return true;
    }
    // From the opening screen to a dressed girl in the editor, played as if online (as the
    // demo does), every interstitial closed.
    bool toEditor() {
        if (!toMenu() || !run({"wait-web", "set @CanvasController CanvasController IsNet true",
                               "tap Canvas/MainPanel/NewGirl", "wait 1.5"}))
            return false;
        for (const char* path :
             {"Canvas/Tutorial", "Canvas/ManuPanel/Cat4", "Canvas/ManuPanel/GirlBar4/Tile2",
              "Canvas/ManuPanel/Cat2", "Canvas/ManuPanel/GirlBar2/Tile3", "Canvas/ManuPanel/Cat1",
              "Canvas/ManuPanel/GirlBar1/Tile1", "Canvas/ManuPanel/Cat3",
              "Canvas/ManuPanel/GirlBar3/Tile2", "Canvas/ManuPanel/Cat10",
              "Canvas/ManuPanel/GirlBar10/Tile4"})
            if (!tap(path)) return false;
        return run({"wait 1"}) && closePopups();
    }
    // Taps the object, then closes what it may bring up.
    bool tap(const std::string& path) {
        engine::GameObject* object = find(path);
        if (!object || !driver_->tapObject(*object)) {
            std::fprintf(stderr, "bench_window: cannot tap %s\n", path.c_str());
            return false;
        }
        return closePopups();
    }
    // Closes what a tap may bring up besides the game's own answer: an interstitial, and the
    // no-network panel of the connectivity poll (this machine is taken to be online).
    bool closePopups() {
        driver_->frames(2);
        engine::GameObject* close = find("AdOverlay/Close");
        if (close && close->activeInHierarchy() && !driver_->tapObject(*close)) return false;
        engine::GameObject* retry = find("Canvas/NetPanel/Box/Retry");
        if (retry && retry->activeInHierarchy()) {
            if (!run({"set @CanvasController CanvasController IsNet true"})) return false;
            if (!driver_->tapObject(*retry)) return false;
        }
        return true;
    }
    engine::GameObject* find(const std::string& path) { return game_->engine().findPath(path); }
    // The parts of the start: making the game (store, audio, engine), its start (display, ad
    // networks, the first scene, the renderer).
    double makeMs = 0;
    double startMs = 0;
    // Taps the category's button; false when the girl has none shown.
    bool openCategory(int category) {
        const std::string path = "Canvas/ManuPanel/Cat" + std::to_string(category);
        engine::GameObject* button = find(path);
        return button && button->activeInHierarchy() && tap(path);
    }

private:
    testsupport::LocalHttpServer probePage_;
    testsupport::TempDir storage_;
    testsupport::TempDir adSettings_;
    app::Options options_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<WindowDriver> driver_;
    bool ok_ = false;
};

constexpr int kCategories = 15;

// CPU of the whole process (every thread: the renderer's rasteriser threads too) over 20 s of
// the menu or of the editor, in percent of one core, and the frames shown meanwhile. Those 20 s
// run on the game's own window loop, as the real program runs them: real time, and no frame
// while nothing changes and nothing is due ("today": a frame every 1/60 s, each drawn whole).
int idle(const std::string& variant, bool editor) {
    Session s(variant);
    if (!s.ok() || !(editor ? s.toEditor() : s.toMenu())) return 1;
    s.driver().frames(120);
    const std::uint64_t presented = s.renderer().presentedFrames();
    const long long redrawn = s.renderer().redrawnPixels();
    const double cpu = cpuSeconds();
    const auto start = Clock::now();
    std::uint64_t frames = 0, waits = 0;
    if (variant == "today") {
        s.driver().frames(20 * 60);
        frames = 20 * 60;
    } else {
        app::WindowLoop loop(s.game());
        while (msSince(start) < 20000 && loop.step()) {
        }
        frames = loop.frames();
        waits = loop.waits();
    }
    const double seconds = msSince(start) / 1000;
    const double used = cpuSeconds() - cpu;
    const auto shown = s.renderer().presentedFrames() - presented;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(s.renderer().sdl(), &outW, &outH);
    const double frameArea = static_cast<double>(s.renderer().width()) * s.renderer().height();
    const double redrawnShare =
        shown ? static_cast<double>(s.renderer().redrawnPixels() - redrawn) / frameArea / static_cast<double>(shown) : 0.0;
    std::printf("cpu_percent=%.2f presented=%llu frames_run=%llu waits=%llu seconds=%.1f cpu_ms_per_frame=%.2f "
                "fps=%.1f window=%dx%d redrawn_share=%.3f presenter=\"%s\" lp_threads=%s labels_held=%zu "
                "digit_sets=%zu\n",
                100 * used / seconds, static_cast<unsigned long long>(shown), static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(waits), seconds,
                shown ? 1000 * used / static_cast<double>(shown) : 0.0, static_cast<double>(shown) / seconds, outW,
                outH, redrawnShare, s.renderer().presenter().name(), std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "-",
                s.renderer().texts().size(), s.renderer().texts().digitSets());
    return 0;
}

// The frames recorded: longest, p99, median, how many over 16.7 ms; first, on standard error,
// where each of those went (BENCH_LONG_FRAMES=1).
void printFrames(const WindowDriver& driver) {
    if (std::getenv("BENCH_LONG_FRAMES"))
        for (const std::string& frame : driver.longFrames) std::fprintf(stderr, "long frame %s\n", frame.c_str());
    std::vector<double> ms = driver.frameMs;
    if (ms.empty()) ms.push_back(0);
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; });
    std::printf("longest_ms=%.1f p99_ms=%.1f median_ms=%.2f over_16_7=%ld frames=%zu\n", ms.back(),
                ms[ms.size() * 99 / 100], ms[ms.size() / 2], static_cast<long>(over), ms.size());
}

// Opens each category in turn and times every frame from the tap until a second after it.
int categories(const std::string& variant, bool adsOff) {
    Session s(variant, {.adsOff = adsOff});
    if (!s.ok() || !s.toEditor()) return 1;
    s.driver().frames(60);
    s.driver().recording = true;
    for (int c = 0; c < kCategories; ++c) {
        if (!s.openCategory(c)) continue;
        s.driver().frames(60);
    }
    printFrames(s.driver());
    return 0;
}

// The gallery of `saved` pictures opened from the menu (ads off: nothing else covers it). With
// `drags`, once the first screen of tiles is there, the list is dragged a screen up and down that
// many times and those frames are timed; without, every frame of the first 20 s of loading is.
int gallery(const std::string& variant, int saved, int drags) {
    Session s(variant, {.adsOff = true, .savedPictures = saved});
    if (!s.ok() || !s.toMenu()) return 1;
    if (!s.run({"wait-web", "set @CanvasController CanvasController IsNet true", "call @GameManager GameManager ShowGallery"}))
        return 1;
    if (drags == 0) {
        s.driver().recording = true;
        s.driver().frames(20 * 60);
        printFrames(s.driver());
        return 0;
    }
    s.driver().frames(10 * 60);  // the first screen's steps and pictures
    engine::GameObject* list = s.find("Canvas/Gallery/Scroll");
    if (!list) return 1;
    s.driver().recording = true;
    for (int i = 0; i < drags; ++i) {
        const float by = (i % 2 == 0 ? -1.0f : 1.0f) * 900.0f;
        if (!s.driver().drag(*list, {0, by})) return 1;
        s.driver().frames(30);
    }
    printFrames(s.driver());
    return 0;
}

// Opens every category and taps every tile that is not locked, then reports what is held.
int browse(const std::string& variant) {
    Session s(variant);
    if (!s.ok() || !s.toEditor()) return 1;
    int taps = 0, skipped = 0;
    for (int c = 0; c < kCategories; ++c) {
        if (!s.openCategory(c)) continue;
        engine::GameObject* bar = s.find("Canvas/ManuPanel/GirlBar" + std::to_string(c));
        if (!bar) continue;
        std::vector<engine::GameObject*> tiles;
        for (auto& child : bar->children()) {
            engine::GameObject* lock = child->find("Lock");
            const bool locked = lock && lock->activeSelf();
            if (child->name().rfind("Tile", 0) == 0 && !locked) tiles.push_back(child.get());
        }
        for (engine::GameObject* tile : tiles) {
            if (!tile->activeInHierarchy()) {
                ++skipped;  // an interstitial or panel took the bar
                continue;
            }
            if (!s.tap(tile->path())) return 1;
            ++taps;
            s.driver().frames(5);
        }
    }
    s.driver().frames(60);
    s.renderer().textures().waitForDecoder();
    s.driver().frames(2);
    const render::TextureCache& t = s.renderer().textures();
    std::printf("taps=%d skipped=%d texture_mb=%.1f textures=%zu decodes=%zu rss_mb=%.1f "
                "max_rss_mb=%.1f budget_mb=%.0f\n",
                taps, skipped,
                static_cast<double>(t.bytes()) / (1 << 20), t.pictureCount() + t.runtimeCount(),
                t.decodes(), residentMb("VmRSS:"), residentMb("VmHWM:"),
                static_cast<double>(s.renderer().options().textureBudgetBytes) / (1 << 20));
    return 0;
}

// From the start of the process to the first frame shown in the window.
int firstFrame(const std::string& variant) {
    const double toSession = msSince(processStart);
    Session s(variant);
    if (!s.ok()) return 1;
    const auto framesFrom = Clock::now();
    int frames = 0;
    for (; s.renderer().presentedFrames() == 0; ++frames) s.driver().frame();
    const double framesMs = msSince(framesFrom);
    // Where the first frame went, as the engine measured it.
    std::fprintf(stderr, "first frame: %s\n", s.game().engine().frameCosts().json().c_str());
    std::printf("first_frame_ms=%.1f before_game_ms=%.1f make_ms=%.1f start_ms=%.1f frames=%d frames_ms=%.1f "
                "decodes=%zu texture_mb=%.1f rss_mb=%.1f\n",
                msSince(processStart), toSession, s.makeMs, s.startMs, frames, framesMs,
                s.renderer().textures().decodes(),
                static_cast<double>(s.renderer().textures().bytes()) / (1 << 20), residentMb("VmRSS:"));
    return 0;
}

// A texture's pixels, drawn alone into a target of its size and read back.
bool saveTexture(SDL_Renderer* r, SDL_Texture* texture, const std::string& file) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, texture, nullptr, nullptr);
    engine::Texture pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    const bool read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), w * 4) == 0;
    SDL_SetRenderTarget(r, before);
    SDL_DestroyTexture(target);
    auto png = render::encodePng(pixels);
    if (!read || !png) return false;
    std::ofstream(file, std::ios::binary) << *png;
    return true;
}

// The menu as the game draws it, for the peer program (bench/peer): 6 s of frames (every motion
// of the menu repeats within them), each frame's draws in order, and every texture they use.
int dumpMenu(const std::string& dir) {
    Session s("new");
    if (!s.ok() || !s.toMenu()) return 1;
    s.driver().frames(120);
    std::map<std::uint64_t, int> ids;
    std::ofstream lua(dir + "/scene.lua");
    const render::Renderer& r = s.renderer();
    lua << "-- Written by bench_window dump-menu: the game's menu, frame by frame.\n";
    lua << "-- A draw: texture, source x y w h, destination x y w h, turn (degrees, about cx cy),\n";
    lua << "-- flip x, flip y, tint r g b a, blend, clip (0 or x y w h).\n";
    lua << "return {\nwidth = " << r.width() << ", height = " << r.height() << ",\nframes = {\n";
    for (int f = 0; f < 360; ++f) {
        s.driver().frame();
        lua << "{";
        for (const render::DrawCommand& d : r.screenDraws()) {
            auto [it, added] = ids.emplace(d.stamp, static_cast<int>(ids.size()) + 1);
            if (added && !saveTexture(r.sdl(), d.texture, dir + "/t" + std::to_string(it->second) + ".png")) return 1;
            lua << "{" << it->second << "," << d.src.x << "," << d.src.y << "," << d.src.w << "," << d.src.h << ","
                << d.dst.x << "," << d.dst.y << "," << d.dst.w << "," << d.dst.h << "," << d.angle << ","
                << d.centre.x << "," << d.centre.y << "," << ((d.flip & SDL_FLIP_HORIZONTAL) ? 1 : 0) << ","
                << ((d.flip & SDL_FLIP_VERTICAL) ? 1 : 0) << "," << int(d.color.r) << "," << int(d.color.g) << ","
                << int(d.color.b) << "," << int(d.color.a) << "," << (d.blend ? 1 : 0) << ",";
            if (d.clipped)
                lua << "{" << d.clip.x << "," << d.clip.y << "," << d.clip.w << "," << d.clip.h << "}";
            else
                lua << "0";
            lua << "},";
        }
        lua << "},\n";
    }
    lua << "},\ntextures = " << ids.size() << "\n}\n";
    std::printf("frames=360 textures=%zu dir=%s\n", ids.size(), dir.c_str());
    return lua ? 0 : 1;
}

int runOne(const std::string& measure, const std::string& variant) {
    if (measure == "dump-menu") return dumpMenu(variant);
    if (measure == "idle-menu") return idle(variant, false);
    if (measure == "idle-editor") return idle(variant, true);
    if (measure == "categories") return categories(variant, false);
    if (measure == "categories-adsoff") return categories(variant, true);
    if (measure == "gallery-scroll") return gallery(variant, 100, 60);
    if (measure == "gallery-steps") return gallery(variant, 5000, 0);
    if (measure == "browse") return browse(variant);
    if (measure == "first-frame") return firstFrame(variant);
    std::fprintf(stderr, "bench_window: unknown measure %s\n", measure.c_str());
    return 2;
}

// Every measure, both variants side by side, each in a process of its own.
int runAll(const char* self) {
    const char* measures[] = {"first-frame", "categories", "categories-adsoff", "gallery-scroll", "gallery-steps",
                              "browse", "idle-menu", "idle-editor"};
    for (const char* measure : measures)
        for (int rep = 1; rep <= 3; ++rep)
            for (const char* variant : {"today", "new"}) {
                const std::string command = std::string(self) + " " + measure + " " + variant;
                std::FILE* out = popen(command.c_str(), "r");
                // The game's log goes to the same output: the figures are its last line.
                char line[512] = {};
                std::string result;
                while (out && std::fgets(line, sizeof line, out))
                    if (std::string(line).find('=') != std::string::npos) result = line;
                const int status = out ? pclose(out) : -1;
                if (!result.empty() && result.back() == '\n') result.pop_back();
                std::printf("%-12s rep %d  %-5s  %s%s\n", measure, rep, variant, result.c_str(),
                            status == 0 ? "" : "  (failed)");
                std::fflush(stdout);
            }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::returnLargeBlocksWhenFreed();  // as the game does
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("bench_window: needs a display (Xvfb :99 -screen 0 1080x1920x24 & DISPLAY=:99)\n");
        return 0;
    }
    // A window on the display, whatever driver the other benchmarks run on.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // scripts/bench hands every benchmark Google Benchmark's flags: they mean nothing here.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--", 0) != 0) args.push_back(argv[i]);
    if (args.size() == 2) return runOne(args[0], args[1]);
    return runAll(argv[0]);
}
