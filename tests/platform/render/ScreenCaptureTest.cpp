// Test labels: threaded
#include <atomic>
#include <random>
#include <thread>

#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteFromTexture.h"
#include "platform/storage/Storage.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// Does what the save button does: in the frame it is armed, it hides the controls, shows the
// camera mark and asks for a capture; in the next frame it shows the controls again.
class Saver : public engine::ComponentOf<Saver> {
public:
    static constexpr const char* kTypeName = "Saver";
    static void describe(engine::TypeBuilder<Saver>&) {}

    engine::ObjectRef panel;
    engine::ObjectRef cam;
    std::string name;
    bool armed = false;
    bool restore = false;
    std::shared_ptr<const render::CaptureRequest> request;
    int callbacks = 0;
    std::uint64_t callbackFrame = 0;

protected:
    void update() override {
        if (restore) {
            panel->setActive(true);
            cam->setActive(false);
            restore = false;
        }
        if (!armed) return;
        armed = false;
        panel->setActive(false);
        cam->setActive(true);
        request = engine().service<render::ScreenCapture>()->captureToFile(
            name, [this](const render::CaptureRequest&) {
                ++callbacks;
                callbackFrame = engine().frameCount();
            });
        restore = true;
    }
};

class ScreenCaptureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        storage = std::make_unique<platform::Storage>(folder.path());
        capture = std::make_unique<render::ScreenCapture>(*engine, *renderer, *storage);
    }
    void TearDown() override {
        capture.reset();
        RenderTest::TearDown();
    }

    engine::Texture readBack(const std::string& name) {
        engine::Texture t;
        auto bytes = storage->read(name);
        EXPECT_TRUE(bytes) << name;
        if (bytes) {
            EXPECT_TRUE(render::decodePng(*bytes, t));
        }
        return t;
    }

    testsupport::TempDir folder;
    std::unique_ptr<platform::Storage> storage;
    std::unique_ptr<render::ScreenCapture> capture;
};

TEST_F(ScreenCaptureTest, FileShowsTheFrameAsDrawnAtTheEndOfTheFrameThatAskedForIt) {
    engine::GameObject& ui = canvas("UI");
    image("Background", &ui, 60, 80, kWidth, kHeight, kWhite);
    engine::GameObject& panel = image("Panel", &ui, 30, 40, 30, 30, kRed).gameObject();
    engine::GameObject& cam = image("Cam", &ui, 90, 40, 30, 30, kBlue).gameObject();
    cam.setActive(false);
    Saver& saver = engine->createObject("Saver").addComponent<Saver>();
    saver.panel = &panel;
    saver.cam = &cam;
    saver.name = "DressUpGirl1?Anna";

    frame();
    saver.armed = true;
    frame();
    ASSERT_TRUE(saver.request);
    EXPECT_FALSE(saver.request->done());
    EXPECT_EQ(capture->pending(), 1u);
    capture->waitForWrites();
    EXPECT_FALSE(saver.request->done()) << "results reach the game only at the start of a frame";
    EXPECT_EQ(saver.callbacks, 0);
    frame();  // also puts the panel back: the capture must not see that
    EXPECT_TRUE(saver.request->succeeded()) << saver.request->error();
    EXPECT_EQ(saver.callbacks, 1);
    EXPECT_EQ(saver.callbackFrame, engine->frameCount());
    EXPECT_EQ(capture->pending(), 0u);
    EXPECT_GT(saver.request->bytes(), 0u);

    const engine::Texture shot = readBack("DressUpGirl1?Anna");
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    EXPECT_TRUE(near(pixelOf(shot, 30, 40), kWhite)) << "the panel was hidden in that frame";
    EXPECT_TRUE(near(pixelOf(shot, 90, 40), kBlue)) << "the camera mark was shown";
    EXPECT_EQ(pixelOf(shot, 5, 5).a, 255) << "a capture is opaque";
    const engine::Texture now = frame();
    EXPECT_TRUE(near(pixelOf(now, 30, 40), kRed)) << "while the screen has moved on";
}

TEST_F(ScreenCaptureTest, CapturesAskedBetweenFramesOrTogetherAreAllWritten) {
    engine::GameObject& ui = canvas("UI");
    render::Image& box = image("Box", &ui, 60, 80, 40, 40, kRed);
    frame();
    auto between = capture->captureToFile("between.png");
    box.color = kGreen;  // the next frame is the one captured
    auto first = capture->captureToFile("first.png");
    frame();
    capture->waitForWrites();
    frame();
    ASSERT_TRUE(between->succeeded());
    ASSERT_TRUE(first->succeeded());
    EXPECT_TRUE(near(pixelOf(readBack("between.png"), 60, 80), kGreen));
    EXPECT_EQ(readBack("first.png").rgba, readBack("between.png").rgba);
}

TEST_F(ScreenCaptureTest, ACaptureShowsEveryPictureEvenOneNotDecodedYet) {
    engine::GameObject& ui = canvas("UI");
    frame();
    // Shown in the captured frame itself; frames do not otherwise wait for pictures.
    writePicture("new.png", 8, 8, kGreen);
    image("New", &ui, 60, 80, 40, 40, kWhite).sprite = picture("new.png");
    auto request = capture->captureToFile("shot.png");
    engine->frame(1.0 / 60);
    capture->waitForWrites();
    engine->frame(1.0 / 60);
    ASSERT_TRUE(request->succeeded());
    EXPECT_TRUE(near(pixelOf(readBack("shot.png"), 60, 80), kGreen));
}

TEST_F(ScreenCaptureTest, RefusedNameIsReportedAndLoggedOnce) {
    canvas("UI");
    auto request = capture->captureToFile("no/such/folder.png");
    frame();
    capture->waitForWrites();
    frame();
    frame();
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(log.count("capture: cannot write no/such/folder.png"), 1u);
    EXPECT_TRUE(storage->list().empty());
}

// Reads the pixels the way an end-of-frame routine does after the frame has been drawn.
class Reader : public engine::ComponentOf<Reader> {
public:
    static constexpr const char* kTypeName = "Reader";
    static void describe(engine::TypeBuilder<Reader>&) {}
    render::Image* box = nullptr;
    engine::Texture pixels;
    bool read = false;

protected:
    void start() override { startRoutine(readAtEnd()); }
    engine::Routine readAtEnd() {
        box->color = kBlue;  // drawn this frame
        co_await engine::endOfFrame();
        read = engine().service<render::ScreenCapture>()->readPixels(pixels);
    }
};

TEST_F(ScreenCaptureTest, PixelsReadAfterDrawingShowThisFrame) {
    engine::GameObject& ui = canvas("UI");
    render::Image& box = image("Box", &ui, 60, 80, 40, 40, kRed);
    frame();
    Reader& reader = engine->createObject("Reader").addComponent<Reader>();
    reader.box = &box;
    auto requested = std::make_shared<engine::Texture>();
    capture->readPixelsAtEndOfFrame(requested);
    frame();
    ASSERT_TRUE(reader.read);
    ASSERT_EQ(reader.pixels.width, kWidth);
    EXPECT_TRUE(near(pixelOf(reader.pixels, 60, 80), kBlue));
    ASSERT_EQ(requested->height, kHeight);
    EXPECT_EQ(requested->rgba, reader.pixels.rgba);
}

// A full-size frame of noise takes the encoder long enough that a reader polling the file's
// name would catch a file that is written in place half done.
class FullSizeCapture : public ScreenCaptureTest {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>(log, registry, assets.path());
        render::registerDrawables(registry);
        display = render::Display::open({1080, 1920, true, "test"}).valueOr(nullptr);
        ASSERT_TRUE(display);
        renderer = render::Renderer::create(*engine, *display).valueOr(nullptr);
        ASSERT_TRUE(renderer);
        storage = std::make_unique<platform::Storage>(folder.path());
        capture = std::make_unique<render::ScreenCapture>(*engine, *renderer, *storage);
    }
};

TEST_F(FullSizeCapture, ReaderPollingTheNameNeverSeesAPartialFile) {
    std::mt19937 random(3);
    auto pixels = makeTexture(1080, 1920, [&](int, int) {
        const auto v = random();
        return engine::Color{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), 255};
    });
    engine::GameObject& noise = engine->createObject("Noise");
    noise.localPosition = {540, 960, 0};
    noise.size = {1080, 1920};
    noise.addComponent<render::SpriteRenderer>().sprite = render::spriteFromTexture(pixels, {}, {});

    const std::string name = "DressUpGirl2?Bella";
    std::atomic<bool> stop{false};
    std::atomic<int> whole{0}, broken{0};
    // A whole PNG file ends with its end chunk; checking that, rather than decoding every time,
    // lets the reader look many times while a file is being written.
    const std::string endChunk("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    auto check = [&] {
        if (!storage->exists(name)) return;
        auto bytes = storage->read(name);
        if (!bytes) return;  // replaced between the test and the read: not a partial file
        (bytes->ends_with(endChunk) ? whole : broken)++;
    };
    std::thread reader([&] {
        while (!stop) check();
    });
    // Overwrites of the same name are where a file written in place would be caught half done.
    std::vector<std::shared_ptr<const render::CaptureRequest>> requests;
    for (int i = 0; i < 4; ++i) {
        requests.push_back(capture->captureToFile(name));
        noise.localPosition.x += 1;
        engine->frame(1.0 / 60);
        // The next write waits until the reader has found a whole file again, so the reader
        // keeps looking across every overwrite, however the threads are scheduled.
        capture->waitForWrites();
        const int seen = whole.load();
        while (whole.load() <= seen) std::this_thread::yield();
    }
    engine->frame(1.0 / 60);
    stop = true;
    reader.join();
    for (auto& r : requests) EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(broken, 0);
    const engine::Texture last = readBack(name);
    engine::Texture drawn;
    ASSERT_TRUE(renderer->readPixels(drawn));
    EXPECT_EQ(last.rgba, drawn.rgba) << "the file holds the last captured frame, pixel for pixel";
    EXPECT_EQ(storage->list(), std::vector<std::string>{name}) << "no temporary file left behind";
}

}  // namespace
