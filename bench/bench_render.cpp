// Drawing, capture and PNG figures at the game's full 1080x1920 frame, headless (SDL's offscreen
// video driver with its GPU renderer through Mesa).
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench_render
//
// Per-iteration times are collected so that medians are reported as counters (median_ms),
// next to Google Benchmark's means.

#include <benchmark/benchmark.h>
#include <png.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Display.h"
#include "platform/render/Drawables.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteFromTexture.h"
#include "platform/storage/Storage.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using TempFolder = testsupport::TempDir;

// A stand-in for the editing scene when its layout does not load, shaped like the game's
// pictures: a 1080x1920 background on a camera canvas, a figure of nine tinted 640x1280 layers
// (each mostly transparent around its part), option bars of 160x160 tiles with labels, buttons.
class BuiltScene {
public:
    static constexpr int kLayerPictures = 40;
    static constexpr int kTilePictures = 39;

    static void writePictures(const std::string& picturesDir) {
        std::filesystem::create_directories(picturesDir);
        for (int i = 0; i < kLayerPictures; ++i) {
            // The body fills most of the canvas; clothes and faces cover a band of it.
            const int part = i % 9;
            const int halfW = part == 0 ? 260 : 80 + part * 25;
            const int halfH = part == 0 ? 600 : 60 + part * 50;
            const int cy = part == 0 ? 640 : 200 + part * 110;
            write(picturesDir + "/layer" + std::to_string(i) + ".png", 640, 1280, [&](int x, int y) {
                const double dx = (x - 320.0) / halfW, dy = (y - cy) / static_cast<double>(halfH);
                const bool inside = dx * dx + dy * dy < 1;
                return engine::Color{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(x / 3),
                                     static_cast<std::uint8_t>(y / 5), static_cast<std::uint8_t>(inside ? 255 : 0)};
            });
        }
        for (int i = 0; i < kTilePictures; ++i)
            write(picturesDir + "/tile" + std::to_string(i) + ".png", 160, 160, [&](int x, int y) {
                return engine::Color{static_cast<std::uint8_t>(i * 6), static_cast<std::uint8_t>(x),
                                     static_cast<std::uint8_t>(y), 255};
            });
        write(picturesDir + "/background.png", 1080, 1920, [](int x, int y) {
            return engine::Color{static_cast<std::uint8_t>(x / 5), static_cast<std::uint8_t>(y / 8), 200, 255};
        });
    }

    static void build(engine::Engine& e) {
        auto object = [&](const std::string& name, engine::GameObject* parent, float x, float y,
                          float w, float h) -> engine::GameObject& {
            engine::GameObject& o = e.createObject(name, parent);
            o.localPosition = {x, y, 0};
            o.size = {w, h};
            return o;
        };
        engine::GameObject& back = object("Backgrounds", nullptr, 540, 960, 1080, 1920);
        back.addComponent<render::Canvas>().renderMode = render::CanvasMode::Camera;
        object("BG", &back, 0, 0, 1080, 1920).addComponent<render::Image>().sprite.picture = "background.png";

        engine::GameObject& figure = object("Figure", nullptr, 540, 900, 640, 1280);
        for (int i = 0; i < 9; ++i) {
            auto& s = object("Layer" + std::to_string(i), &figure, 0, 0, 640, 1280)
                          .addComponent<render::SpriteRenderer>();
            s.sprite.picture = "layer" + std::to_string(i) + ".png";
            s.color = i == 0 ? engine::Color{253, 235, 229, 255} : engine::Color{200, 230, 255, 255};
            s.sortingOrder = i;
        }
        engine::GameObject& ui = object("Canvas", nullptr, 540, 960, 1080, 1920);
        ui.addComponent<render::Canvas>();
        for (int bar = 0; bar < 8; ++bar) {
            engine::GameObject& b = object("Bar" + std::to_string(bar), &ui, 0, 700, 1080, 220);
            b.setActive(bar < 2);
            b.localPosition.y = bar == 1 ? 480 : 700;
            b.addComponent<render::Image>().color = {255, 255, 255, 200};
            for (int t = 0; t < 16; ++t) {
                engine::GameObject& tile =
                    object("Tile" + std::to_string(t), &b, -480 + t * 170.0f, 0, 160, 160);
                tile.addComponent<render::Image>().sprite.picture =
                    "tile" + std::to_string((bar * 16 + t) % kTilePictures) + ".png";
                auto& label = object("Label", &tile, 0, 70, 160, 30).addComponent<render::Text>();
                label.text = "Item " + std::to_string(t + 1);
                label.fontSize = 22;
            }
        }
        for (int i = 0; i < 12; ++i) {
            auto& button = object("Button" + std::to_string(i), &ui, -450 + (i % 6) * 180.0f,
                                  -860 + (i / 6) * 150.0f, 160, 130).addComponent<render::Image>();
            button.color = {120, 180, 255, 255};
            auto& label = object("Text", &button.gameObject(), 0, 0, 160, 40).addComponent<render::Text>();
            label.text = "Button " + std::to_string(i);
            label.fontSize = 32;
        }
    }

private:
    template <class Fill>
    static void write(const std::string& path, int w, int h, Fill fill) {
        engine::Texture t;
        t.width = w;
        t.height = h;
        t.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color c = fill(x, y);
                std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        std::ofstream(path, std::ios::binary) << render::encodePng(t).valueOr("");
    }
};

// A window (offscreen, of the size the game gets on a 1080x1920 screen) instead of the
// headless frame, and the renderer's options.
struct StageSetup {
    bool window = false;
    render::RendererOptions rendering;
};

// The game's engine with its services, a full-size renderer and screen capture, on the editing
// scene (or its stand-in).
class Stage {
public:
    using Setup = StageSetup;
    static constexpr int kWindowWidth = 993, kWindowHeight = 1766;

    explicit Stage(const Setup& setup = {})
        : storage_(storageDir_.path()),
          prefs_(storage_.dir() + "/prefs.sqlite3", log_),
          audio_(log_, DRESSUP_ASSETS_DIR "/sounds") {
        app::registerComponents(registry_);
        makeEngine(DRESSUP_ASSETS_DIR);
        const engine::Status loaded = engine_->loadScene("Main");
        if (loaded) {
            scene_ = "Main.json";
        } else {
            // The stand-in draws pictures of its own, so its engine looks for them elsewhere.
            makeEngine(assetsDir_.path());
            BuiltScene::writePictures(assetsDir_.path() + "/pictures");
            BuiltScene::build(*engine_);
            scene_ = "built scene";
            std::fprintf(stderr, "Main not loaded (%s); drawing a built scene\n", loaded.error().c_str());
        }

        auto opened = render::Display::open({1080, 1920, !setup.window, "bench"});
        if (!opened) {
            error_ = "no display: " + opened.error();
            return;
        }
        display_ = std::move(*opened);
        if (setup.window) SDL_SetWindowSize(display_->window(), kWindowWidth, kWindowHeight);
        auto created = render::Renderer::create(*engine_, *display_, setup.rendering);
        if (!created) {
            error_ = "no renderer: " + created.error();
            return;
        }
        renderer_ = std::move(*created);
        // Brackets the capture's end-of-frame work; the GPU is made to finish the frame first
        // so that only the capture's own read-back and hand-off are timed.
        engine_->addHook(engine::FramePhase::EndOfFrame, [this] {
            syncGpu();
            captureStart_ = Clock::now();
        });
        capture_ = std::make_unique<render::ScreenCapture>(*engine_, *renderer_, storage_);
        engine_->addHook(engine::FramePhase::EndOfFrame, [this] { captureMs_ = msSince(captureStart_); });
        for (int i = 0; i < 10; ++i) frame();  // loads every texture once
    }

    ~Stage() {
        capture_.reset();
        renderer_.reset();
        display_.reset();
        engine_.reset();
        prefs_.endFrame();
        prefs_.flush();
    }

    void makeEngine(const std::string& assets) {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(log_, registry_, assets);
        engine_->provide<platform::Prefs>(&prefs_);
        engine_->provide<platform::Storage>(&storage_);
        engine_->provide<audio::AudioDevice>(&audio_);
        engine_->addHook(engine::FramePhase::EndOfFrame, [this] { prefs_.endFrame(); });
    }

    bool ready(benchmark::State& state) const {
        if (error_.empty()) return true;
        state.SkipWithError(error_.c_str());
        return false;
    }

    void frame() { engine_->frame(1.0 / 60); }
    void showEditor() {
        for (const char* panel : {"Canvas/MainPanel", "Canvas/Gallery"})
            if (engine::GameObject* o = engine_->findPath(panel)) o->setActive(false);
        if (engine::GameObject* girl = engine_->findPath("World/Girl")) {
            girl->setActive(true);
            for (auto& layer : girl->children()) layer->setActive(true);
        }
        renderer_->completeNextFrame();  // every picture shown from the first frame on
        for (int i = 0; i < 5; ++i) frame();
    }
    // Waits until the GPU has drawn everything queued, by reading one pixel back.
    void syncGpu() {
        std::uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    void label(benchmark::State& state) const {
        state.SetLabel(scene_ + ", " + renderer_->backend() +
                       (renderer_->accelerated() ? "" : " (software)"));
    }

    engine::Engine& engine() { return *engine_; }
    render::Renderer& renderer() { return *renderer_; }
    render::ScreenCapture& capture() { return *capture_; }
    platform::Storage& storage() { return storage_; }
    double captureMs() const { return captureMs_; }
    std::size_t objectCount() const {
        std::size_t n = 0;
        std::vector<engine::GameObject*> todo = engine_->roots();
        while (!todo.empty()) {
            engine::GameObject* o = todo.back();
            todo.pop_back();
            ++n;
            for (auto& c : o->children()) todo.push_back(c.get());
        }
        return n;
    }

private:
    TempFolder storageDir_;
    TempFolder assetsDir_;
    engine::Log log_{false};
    engine::ComponentRegistry registry_;
    platform::Storage storage_;
    platform::SqlitePrefs prefs_;
    audio::MixerAudioDevice audio_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<render::Display> display_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::ScreenCapture> capture_;
    std::string scene_;
    std::string error_;
    Clock::time_point captureStart_;
    double captureMs_ = 0;
};

// One changed frame of the editing scene shown in a window-sized target: updates, drawing,
// presenting and waiting for the GPU to finish it. Each frame is marked changed, as when
// something moved. First argument: the old path (0: drawn into the design-size frame, then
// copied into the window) or the new one (1: drawn straight into the window, letterboxed).
// Second: the scene as it loads (the home panel over the editor, 0) or the editor itself (1:
// the panels over it hidden and the girl shown with every clothing layer on).
void BM_Frame(benchmark::State& state) {
    Stage::Setup setup;
    setup.window = true;
    setup.rendering.drawIntoWindow = state.range(0) == 1;
    Stage stage(setup);
    if (!stage.ready(state)) return;
    if (state.range(1) == 1) stage.showEditor();
    std::vector<double> times, cpu;
    for (auto _ : state) {
        const auto start = Clock::now();
        stage.renderer().invalidate();
        stage.frame();
        cpu.push_back(msSince(start));
        stage.syncGpu();
        const double ms = msSince(start);
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = median(times);
    state.counters["until_presented_median_ms"] = median(cpu);
    state.counters["objects"] = static_cast<double>(stage.objectCount());
    state.counters["pictures"] = static_cast<double>(stage.renderer().textures().pictureCount());
    stage.label(state);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"direct", "editor"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// A frame in which nothing changed: the tree is listed and compared with the frame on screen,
// and nothing is drawn.
void BM_StillFrame(benchmark::State& state) {
    Stage::Setup setup;
    setup.window = true;
    Stage stage(setup);
    if (!stage.ready(state)) return;
    stage.showEditor();
    const std::uint64_t presented = stage.renderer().presentedFrames();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        stage.frame();
        times.push_back(msSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.counters["presented"] = static_cast<double>(stage.renderer().presentedFrames() - presented);
    stage.label(state);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// The main thread's share of a capture: reading the frame back and handing it to the worker.
// Also the time from the request until the file is complete in the storage folder.
void BM_Capture(benchmark::State& state) {
    Stage stage;
    if (!stage.ready(state)) return;
    stage.showEditor();
    std::vector<double> mainThread, untilFile;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto request = stage.capture().captureToFile("DressUpGirl1?Bench");
        stage.frame();
        stage.capture().waitForWrites();
        const double ms = msSince(start);
        untilFile.push_back(ms);
        mainThread.push_back(stage.captureMs());
        state.SetIterationTime(stage.captureMs() / 1000);
        state.PauseTiming();
        stage.frame();  // delivers the result
        if (!request->succeeded()) state.SkipWithError(request->error().c_str());
        state.ResumeTiming();
    }
    state.counters["main_thread_median_ms"] = median(mainThread);
    state.counters["until_file_median_ms"] = median(untilFile);
    state.counters["file_bytes"] =
        static_cast<double>(stage.storage().read("DressUpGirl1?Bench").valueOr("").size());
    stage.label(state);
}
BENCHMARK(BM_Capture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// --- PNG encoding and decoding of a drawn frame

// The editor's frame as a capture reads it.
engine::Texture drawnFrame() {
    Stage stage;
    stage.showEditor();
    engine::Texture frame;
    stage.renderer().readPixels(frame);
    return frame;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// libpng at its defaults (zlib level 6, adaptive filters), from the same RGBA frame to an RGB
// file, as a capture is stored.
bool encodeLibpngDefault(const engine::Texture& frame, std::string& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(&frame.rgba[static_cast<std::size_t>(y) * frame.width * 4]);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // input rows are RGBA: drop the alpha byte
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// libspng by zlib level (first argument) and row filters (second: 0 adaptive, 1 none).
void BM_PngEncodeSpng(benchmark::State& state) {
    const engine::Texture frame = drawnFrame();
    const render::PngEncodeOptions options{
        static_cast<int>(state.range(0)), render::PngChannels::Rgb,
        state.range(1) ? render::PngRowFilter::None : render::PngRowFilter::Adaptive, {}};
    std::string png;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto encoded = render::encodePng(frame, options);
        if (!encoded) state.SkipWithError("encode failed");
        png = std::move(encoded).valueOr("");
        times.push_back(msSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PngEncodeSpng)
    ->ArgsProduct({{1, 2, 3, 6}, {0, 1}})
    ->ArgNames({"level", "unfiltered"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

void BM_PngEncodeLibpngDefault(benchmark::State& state) {
    const engine::Texture frame = drawnFrame();
    std::string png;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!encodeLibpngDefault(frame, png)) state.SkipWithError("encode failed");
        times.push_back(msSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PngEncodeLibpngDefault)->Unit(benchmark::kMillisecond)->MinTime(2);

// The capture's encoding and libpng's defaults on the same frame in each iteration, so that the
// ratio is measured under the same conditions: speedup = libpng time / capture time,
// bytes_ratio = capture bytes / libpng bytes.
void BM_PngEncodeSideBySide(benchmark::State& state) {
    const engine::Texture frame = drawnFrame();
    std::string fast, reference;
    std::vector<double> spngTimes, libpngTimes;
    for (auto _ : state) {
        auto start = Clock::now();
        fast = render::encodePng(frame, render::ScreenCapture::kCaptureEncoding).valueOr("");
        spngTimes.push_back(msSince(start));
        start = Clock::now();
        encodeLibpngDefault(frame, reference);
        libpngTimes.push_back(msSince(start));
    }
    const double spngMs = median(spngTimes), libpngMs = median(libpngTimes);
    state.counters["spng_ms"] = spngMs;
    state.counters["libpng_ms"] = libpngMs;
    state.counters["speedup"] = spngMs > 0 ? libpngMs / spngMs : 0;
    state.counters["spng_bytes"] = static_cast<double>(fast.size());
    state.counters["libpng_bytes"] = static_cast<double>(reference.size());
    state.counters["bytes_ratio"] =
        reference.empty() ? 0 : static_cast<double>(fast.size()) / static_cast<double>(reference.size());
    state.SetLabel("libspng level " + std::to_string(render::kFastPngLevel) +
                   ", rows unfiltered, vs libpng default");
}
BENCHMARK(BM_PngEncodeSideBySide)->Unit(benchmark::kMillisecond)->MinTime(3);

// Decoding a saved picture as the gallery does: the capture file's bytes into a texture.
void BM_PngDecodeSavedPicture(benchmark::State& state) {
    const std::string png = render::encodePng(drawnFrame(), render::ScreenCapture::kCaptureEncoding).valueOr("");
    engine::Texture texture;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!render::decodePng(png, texture)) state.SkipWithError("decode failed");
        times.push_back(msSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PngDecodeSavedPicture)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
