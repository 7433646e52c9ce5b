// Saving and the gallery on the real editing screen at 1080x1920, headless.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench_gallery
//
// Figures are reported as counters (medians of per-frame times, in ms):
// - BM_SaveFrames: the main thread's time of the frame that captures the screen (the confirm
//   runs in it, the pixels are read after drawing and handed to the encoder) and of the frame
//   that writes the path key and the 27-field record, next to a plain editor frame.
// - BM_GalleryTiles/N: with N saved pictures (each a whole record: 28 store keys), per tile the
//   worker's decode of its thumbnail (and the making of a thumbnail on first need); per loading
//   step, run frame by frame through its half-second wait, the frame that starts it (median, p90,
//   max), the frames of its wait and the frame that makes the tile; then a frame of the gallery with all N tiles, a frame that scrolls it by a row, how
//   many tiles hold a picture, their texture size and the resident memory the list adds; and,
//   after a restart, the time from opening the gallery until every tile in view shows its
//   picture (game time: each number tried waits half a second; and the wall time of it).
// - BM_SampleTiles: the two sample tiles of an empty gallery: the pictures they draw, the texture
//   memory those hold, the decodes and wall time from opening the gallery until every one is
//   made, and a gallery frame drawn whole and read back.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "editor/GameManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/PictureJournal.h"
#include "platform/input/Controls.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/storage/Storage.h"
#include "platform/render/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "screen/CanvasController.h"
#include "tests/support/TempDir.h"
#include "bench/SavedPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

// As the game's main() does: freed large blocks (decoded pictures) go back to the system.
[[maybe_unused]] const bool kLargeBlocksReturned = (app::returnLargeBlocksWhenFreed(), true);

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The value below which `share` of them lie (1: the largest).
double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

// The heap in use (malloc's own count, which RSS blurs with freed but mapped memory).
double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The game as `dressup --headless` runs it, on a fresh storage folder, at "Main".
class Headless {
public:
    explicit Headless(const std::string& storage, int framesAtStart = 2) : game_(options(storage)) {
        game_.log().setEcho(false);
        ok_ = static_cast<bool>(game_.start(false));
        frame(framesAtStart);
    }
    bool ok() const { return ok_; }
    engine::Engine& engine() { return game_.engine(); }
    app::Game& game() { return game_; }
    double frame() {
        const auto start = Clock::now();
        game_.engine().frame(1.0 / 60);
        return msSince(start);
    }
    void frame(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class T>
    T* find(const char* path, const char* type) {
        engine::GameObject* o = engine().findPath(path);
        return o ? static_cast<T*>(o->getComponent(type)) : nullptr;
    }

private:
    static app::Options options(const std::string& storage) {
        app::Options o;
        o.headless = true;
        o.storage = storage;
        o.scene = "Main";
        return o;
    }
    app::Game game_;
    bool ok_ = false;
};

void dressAGirl(Headless& h) {
    auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
    auto* cc = h.engine().findWithTag("CanvasController")->getComponent<CanvasController>();
    gm->StartNewGame(1);
    h.frame(70);
    for (auto [category, option] : {std::pair{4, 2}, {2, 3}, {1, 1}, {3, 2}, {10, 4}}) {
        cc->SelectButon = category;
        gm->OptionNum = option;
        gm->Replacement();
    }
    gm->NextChar();
    h.frame(2);
}

void BM_SaveFrames(benchmark::State& state) {
    testsupport::TempDir folder;
    Headless h(folder.path());
    if (!h.ok()) return state.SkipWithError("the game did not start");
    dressAGirl(h);
    auto* shot = h.engine().findPath("ScreenShot")->getComponent<ScreenShotTake>();
    auto* label = h.engine().findPath("Canvas/NamePanel/Box/Input/Label")->getComponent<render::Text>();
    platform::Prefs* prefs = h.engine().service<platform::Prefs>();
    auto* screen = h.engine().service<render::ScreenCapture>();
    std::vector<double> captureFrames, recordFrames, plainFrames;
    int saves = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) plainFrames.push_back(h.frame());
        shot->checker = true;
        shot->TakeScreenShot();
        label->text = "Girl number " + std::to_string(++saves);
        // Frames run here as fast as they can, with no display to wait for, so the GPU queues
        // the drawing of the frames before (the flash, the saved message); a game at 60 frames a
        // second never builds that queue. Reading the frame once empties it, so that the frame
        // measured next waits for its own drawing only.
        engine::Texture drain;
        screen->readPixels(drain);
        shot->TakeScreenShotWithName();
        captureFrames.push_back(h.frame());
        const std::string pathKey = "GirlPath" + std::to_string(saves);
        for (int i = 0; i < 120 && !prefs->hasKey(pathKey); ++i) {
            const double ms = h.frame();
            if (prefs->hasKey(pathKey)) recordFrames.push_back(ms);
        }
        h.game().finishBackgroundWork();
        prefs->flush();
        h.frame(70);  // the flash and the saved message
        shot->DisableSaved();
    }
    state.counters["capture_frame_ms"] = median(captureFrames);
    state.counters["record_frame_ms"] = median(recordFrames);
    state.counters["plain_frame_ms"] = median(plainFrames);
}
BENCHMARK(BM_SaveFrames)->Iterations(20)->Unit(benchmark::kMillisecond);

// A save confirmed in the frame after the outfit changed, before the decoder has handed over the
// new layers: the captured frame must show them, so it waits for the decoder (the frame a child
// meets only when the save follows a change within a frame or two).
void BM_CaptureRightAfterAChange(benchmark::State& state) {
    testsupport::TempDir folder;
    Headless h(folder.path());
    if (!h.ok()) return state.SkipWithError("the game did not start");
    dressAGirl(h);
    auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
    auto* cc = h.engine().findWithTag("CanvasController")->getComponent<CanvasController>();
    auto* shot = h.engine().findPath("ScreenShot")->getComponent<ScreenShotTake>();
    auto* label = h.engine().findPath("Canvas/NamePanel/Box/Input/Label")->getComponent<render::Text>();
    platform::Prefs* prefs = h.engine().service<platform::Prefs>();
    std::vector<double> captureFrames;
    int saves = 0;
    for (auto _ : state) {
        ++saves;
        for (auto [category, option] : {std::pair{4, 1 + saves % 3}, {2, 1 + saves % 4}, {3, 1 + saves % 3}}) {
            cc->SelectButon = category;
            gm->OptionNum = option;
            gm->Replacement();
        }
        h.frame();
        shot->checker = true;
        shot->TakeScreenShot();
        label->text = "Quick " + std::to_string(saves);
        shot->TakeScreenShotWithName();
        captureFrames.push_back(h.frame());
        const std::string pathKey = "GirlPath" + std::to_string(saves);
        for (int i = 0; i < 600 && !prefs->hasKey(pathKey); ++i) h.frame();
        h.game().finishBackgroundWork();
        h.frame(70);
        shot->DisableSaved();
    }
    state.counters["capture_frame_ms"] = median(captureFrames);
    state.counters["capture_frame_max_ms"] = *std::max_element(captureFrames.begin(), captureFrames.end());
}
BENCHMARK(BM_CaptureRightAfterAChange)->Iterations(10)->Unit(benchmark::kMillisecond);

// One real capture of a dressed girl and the thumbnail its save made, saved under `count`
// numbers with a whole record each (hard links: one file's disk). The thumbnail is linked after the picture, so it is
// no older than it and stands for every copy.
// False when the save did not complete.
bool savePictures(const std::string& storage, int count) {
    {
        testsupport::TempDir first;
        Headless h(first.path());
        dressAGirl(h);
        auto* shot = h.engine().findPath("ScreenShot")->getComponent<ScreenShotTake>();
        h.engine().findPath("Canvas/NamePanel/Box/Input/Label")->getComponent<render::Text>()->text = "x";
        shot->checker = true;
        shot->TakeScreenShotWithName();
        // The thumbnail is made once the picture and its record are on disk, which takes the
        // disk's time and a few frames: wait for it, however slow the disk.
        const std::string thumbnail = first.path() + "/thumbnails/DressUpGirl1?x";
        for (int i = 0; i < 10 * 60 && !std::filesystem::exists(thumbnail); ++i) {
            h.frame(1);
            h.game().finishBackgroundWork();
        }
        h.frame(70);
        h.game().finishBackgroundWork();
        if (!std::filesystem::exists(thumbnail)) return false;
        std::filesystem::copy_file(first.path() + "/DressUpGirl1?x", storage + "/original");
        std::filesystem::create_directories(storage + "/thumbnails");
        std::filesystem::copy_file(first.path() + "/thumbnails/DressUpGirl1?x", storage + "/thumbnails/original");
    }
    benchsupport::linkSavedPictures(storage, count);
    return true;
}

std::vector<ClickPicture*> tilesIn(engine::GameObject& container) {
    std::vector<ClickPicture*> out;
    for (const auto& child : container.children())
        if (auto* tile = child->getComponent<ClickPicture>()) out.push_back(tile);
    return out;
}

const engine::Sprite& pictureOf(const ClickPicture& tile) {
    return tile.gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
}

// Every tile shown holds its picture, no step is under way or due: what the player sees after
// opening is complete.
bool galleryComplete(engine::GameObject& container, const engine::GameObject& loading, int count) {
    const std::vector<ClickPicture*> tiles = tilesIn(container);
    if (loading.activeSelf() || tiles.empty()) return false;
    for (ClickPicture* tile : tiles)
        if (tile->gameObject().activeSelf() && !pictureOf(*tile).texture) return false;
    const bool filled = container.size.y > container.parent()->size.y;
    return filled || static_cast<int>(tiles.size()) == count;
}

// After a restart: the player opens the gallery; game time (steps of half a second) and the
// main thread's wall time until what the view shows is complete.
void timeToPictures(const std::string& storage, int count, benchmark::State& state) {
    Headless h(storage);
    auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
    engine::GameObject* container = h.engine().findPath("Canvas/Gallery/Scroll/Container");
    engine::GameObject* loading = h.engine().findPath("Canvas/Gallery/Loading");
    const double start = h.engine().time();
    const auto wallStart = Clock::now();
    gm->ShowGallery();
    for (int i = 0; i < 60 * 60 && !galleryComplete(*container, *loading, count); ++i) h.frame();
    state.counters["open_to_pictures_s"] = h.engine().time() - start;
    state.counters["open_to_pictures_wall_s"] = msSince(wallStart) / 1000;
    state.counters["tiles_after_opening"] = static_cast<double>(tilesIn(*container).size());
}

// A tile's picture on the 1080x1920 screen: its window, which the picture fills.
constexpr render::PictureBox kTileBox{248, 350, true};

void BM_GalleryTiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testsupport::TempDir folder;
    if (!savePictures(folder.path(), count)) return state.SkipWithError("the first picture was not saved");
    Headless h(folder.path());
    if (!h.ok()) return state.SkipWithError("the game did not start");
    auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
    auto* loader = h.engine().findPath("GalleryLoader")->getComponent<LoadGallery>();
    auto* pictures = h.engine().service<render::PictureLoader>();
    engine::GameObject* container = h.engine().findPath("Canvas/Gallery/Scroll/Container");
    auto* scroll = h.engine().findPath("Canvas/Gallery/Scroll")->getComponent<input::ScrollRect>();

    // A tile's picture: its thumbnail read and decoded (the worker's part), and, for a picture
    // saved before thumbnails were kept, the thumbnail made from the picture on first need.
    std::vector<double> decodes, firstNeed;
    for (int i = 0; i < 20; ++i) {
        auto start = Clock::now();
        auto load = pictures->loadThumbnail("DressUpGirl1?Picture 1", kTileBox);
        pictures->finish(*load);
        decodes.push_back(msSince(start));
        start = Clock::now();
        const auto made = pictures->thumbnails().make("original", kTileBox);
        firstNeed.push_back(msSince(start));
        if (!made) return state.SkipWithError(made.error().c_str());
    }

    // From a heap that holds no freed memory: the decodes above took full-size buffers.
    malloc_trim(0);
    const double residentBefore = residentMegabytes();
    const double heapBefore = heapMegabytes();
    // Each step as the game runs it: the frame that starts it (the next number looked up, its
    // picture asked for), the frames of its wait, 1/60 s each, and the frame that makes the tile.
    std::vector<double> tileFrames, stepStartFrames, waitFrames;
    for (auto _ : state) {
        gm->ShowGallery();
        for (int n = 0; n < count; ++n) {
            const std::size_t before = container->childCount();
            auto start = Clock::now();
            if (n > 0) loader->MainCalling();
            h.engine().frame(1.0 / 60);
            stepStartFrames.push_back(msSince(start));
            for (int i = 0; i < 2 * 60 && container->childCount() == before; ++i) {
                const double ms = h.frame();
                (container->childCount() == before ? waitFrames : tileFrames).push_back(ms);
            }
        }
    }
    h.frame(3);
    pictures->waitIdle();
    h.frame(3);
    const double residentAfter = residentMegabytes();
    state.counters["heap_added_mb"] = heapMegabytes() - heapBefore;
    // The same moment with the heap trimmed: what the game's own trim after loading left.
    malloc_trim(0);
    state.counters["rss_added_trimmed_at_once_mb"] = residentMegabytes() - residentBefore;
    std::vector<double> galleryFrames, scrollFrames;
    h.frame(120);  // what opening the gallery set moving has come to rest
    for (int i = 0; i < 120; ++i) galleryFrames.push_back(h.frame());
    state.counters["texture_mb"] = static_cast<double>(h.game().renderer()->textures().bytes()) / (1 << 20);
    // Scrolling back up a row a frame, from the end towards the start.
    for (int i = 0; i < 30; ++i) {
        scroll->setNormalizedPosition(std::max(0.0f, scroll->normalizedPosition() - 450.0f / container->size.y));
        scrollFrames.push_back(h.frame());
        pictures->waitIdle();
    }

    int tileWidth = 0, tileHeight = 0, withPicture = 0;
    for (ClickPicture* tile : tilesIn(*container))
        if (const auto& texture = pictureOf(*tile).texture) {
            ++withPicture;
            tileWidth = std::max(tileWidth, texture->width);
            tileHeight = std::max(tileHeight, texture->height);
        }
    state.counters["tiles"] = static_cast<double>(tileFrames.size());
    state.counters["tiles_with_picture"] = withPicture;
    state.counters["decode_ms"] = median(decodes);
    state.counters["first_need_ms"] = median(firstNeed);
    state.counters["tile_frame_ms"] = median(tileFrames);
    state.counters["step_start_frame_ms"] = median(stepStartFrames);
    state.counters["step_start_frame_p90_ms"] = percentile(stepStartFrames, 0.9);
    state.counters["step_start_frame_max_ms"] = percentile(stepStartFrames, 1.0);
    state.counters["step_wait_frame_ms"] = median(waitFrames);
    state.counters["gallery_frame_ms"] = median(galleryFrames);
    state.counters["scroll_frame_ms"] = median(scrollFrames);
    state.counters["texture_w"] = tileWidth;
    state.counters["texture_h"] = tileHeight;
    state.counters["rss_mb"] = residentAfter;
    state.counters["rss_added_mb"] = residentAfter - residentBefore;
    // Without the heap that the loads' buffers left free but mapped.
    malloc_trim(0);
    state.counters["rss_added_trimmed_mb"] = residentMegabytes() - residentBefore;
    timeToPictures(folder.path(), count, state);
}
BENCHMARK(BM_GalleryTiles)->Arg(1)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The pictures the objects under `root` draw with, each once.
void picturesUnder(const engine::GameObject& root, std::vector<std::string>& out) {
    if (!root.activeSelf()) return;
    if (const auto* image = root.getComponent<render::Image>())
        if (!image->sprite.picture.empty() && !image->sprite.texture &&
            std::find(out.begin(), out.end(), image->sprite.picture) == out.end())
            out.push_back(image->sprite.picture);
    for (const auto& child : root.children()) picturesUnder(*child, out);
}

void BM_SampleTiles(benchmark::State& state) {
    testsupport::TempDir folder;
    Headless h(folder.path());
    if (!h.ok()) return state.SkipWithError("the game did not start");
    auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
    render::TextureCache& textures = h.game().renderer()->textures();
    std::vector<std::string> pictures;
    for (const char* tile : {"Canvas/Gallery/Scroll/Container/SampleGirl", "Canvas/Gallery/Scroll/Container/SampleBoy"})
        if (engine::GameObject* o = h.engine().findPath(tile)) picturesUnder(*o, pictures);
    if (pictures.empty()) return state.SkipWithError("no sample tile");
    // What the menu drew before is let go, so that what the gallery decodes is its own.
    textures.release({}, {});
    const std::size_t decodesBefore = textures.decodes();
    const auto start = Clock::now();
    gm->ShowGallery();
    h.frame();
    int frames = 1;
    for (; frames < 600 && textures.pendingPictures() > 0; ++frames) {
        textures.waitForDecoder();
        h.frame();
    }
    const double openMs = msSince(start);
    h.frame(120);  // the gallery's opening motion comes to rest
    // Each frame drawn whole and read back, as when the gallery comes up (headless, a frame is
    // drawn when it is read).
    std::vector<double> galleryFrames;
    engine::Texture pixels;
    for (auto _ : state) {
        h.game().renderer()->invalidate();
        const auto drawn = Clock::now();
        h.frame();
        h.game().renderer()->readPixels(pixels);
        galleryFrames.push_back(msSince(drawn));
    }
    std::size_t sampleBytes = 0;
    int held = 0;
    for (const std::string& name : pictures) {
        if (!textures.holdsPicture(name)) continue;
        ++held;
        const render::PictureCoverage c = textures.picture(name).coverage;
        sampleBytes += static_cast<std::size_t>(std::max(c.w, 1)) * static_cast<std::size_t>(std::max(c.h, 1)) * 4;
    }
    state.counters["sample_pictures"] = static_cast<double>(pictures.size());
    state.counters["sample_pictures_held"] = held;
    state.counters["sample_texture_mb"] = static_cast<double>(sampleBytes) / (1 << 20);
    state.counters["gallery_texture_mb"] = static_cast<double>(textures.bytes()) / (1 << 20);
    state.counters["open_decodes"] = static_cast<double>(textures.decodes() - decodesBefore);
    state.counters["open_to_pictures_ms"] = openMs;
    state.counters["open_frames"] = frames;
    state.counters["gallery_redraw_ms"] = median(galleryFrames);
}
BENCHMARK(BM_SampleTiles)->Iterations(60)->Unit(benchmark::kMillisecond);

// A save the last run committed but was killed before its file took its name: the staged file,
// its path key and the journal that names the move, as the next start finds them.
void leaveUnfinishedSave(const std::string& storage, int number) {
    platform::Storage folder(storage);
    const engine::Result<std::string> bytes = folder.read("original");
    const engine::Result<std::string> staged = bytes ? folder.stage(*bytes) : engine::fail(bytes.error());
    if (!staged) return;
    engine::Log log(false);
    platform::SqlitePrefs prefs(storage + "/prefs.sqlite3", log);
    const std::string name = "DressUpGirl" + std::to_string(number) + "?Left over";
    platform::PrefsBatch batch;
    batch.setInt("GirlNum", number);
    batch.setString("GirlPath" + std::to_string(number), name);
    PictureJournal moves;
    moves.place(*staged, name);
    moves.writeTo(batch);
    prefs.commit(std::move(batch));
    prefs.flush();
}

// The main thread's longest frames where it may wait for a worker: the first frames of the
// game (the first screen's pictures, the settling of a save the last run left unfinished) on
// a storage of N pictures, and opening the gallery until every tile in view shows its picture
// (each tile's picture is awaited when its step ends). Arguments: N; whether the thumbnails
// are there (0: each is made from its picture on first need, as after an update that brought
// them); whether frames run at 60 a second (1) or as fast as they can (0, as a script runs).
void BM_LongestFrames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool thumbnails = state.range(1) != 0;
    const bool paced = state.range(2) != 0;
    for (auto _ : state) {
        testsupport::TempDir folder;
        if (!savePictures(folder.path(), count)) return state.SkipWithError("the first picture was not saved");
        if (!thumbnails) std::filesystem::remove_all(folder.path() + "/thumbnails");
        leaveUnfinishedSave(folder.path(), count + 1);
        const auto startAt = Clock::now();
        Headless h(folder.path(), 0);
        if (!h.ok()) return state.SkipWithError("the game did not start");
        state.counters["start_ms"] = msSince(startAt);
        double firstFrames = 0;
        for (int i = 0; i < 3; ++i) firstFrames = std::max(firstFrames, h.frame());
        state.counters["first_frames_max_ms"] = firstFrames;
        h.frame(10);
        auto* gm = h.engine().findWithTag("GameManager")->getComponent<GameManager>();
        engine::GameObject* container = h.engine().findPath("Canvas/Gallery/Scroll/Container");
        engine::GameObject* loading = h.engine().findPath("Canvas/Gallery/Loading");
        gm->ShowGallery();
        std::vector<double> frames;
        auto next = Clock::now();
        const auto openedAt = next;
        // Unpaced, a frame takes a few microseconds, far less than a thumbnail takes to make:
        // the bound is in frames of that speed.
        for (int i = 0; i < 60 * 60 * 20 && !galleryComplete(*container, *loading, count + 1); ++i) {
            if (paced) {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
            frames.push_back(h.frame());
        }
        state.counters["gallery_frames"] = static_cast<double>(frames.size());
        state.counters["gallery_complete_wall_ms"] = msSince(openedAt);
        state.counters["gallery_frame_max_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["gallery_frame_median_ms"] = median(frames);
        state.counters["frames_over_16ms"] =
            static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; }));
        h.game().finishBackgroundWork();
    }
}
BENCHMARK(BM_LongestFrames)
    ->Args({100, 1, 0})->Args({100, 0, 0})->Args({1000, 1, 0})->Args({1000, 0, 0})
    ->Args({100, 0, 1})->Args({1000, 0, 1})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
