// Test labels: threaded
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Storage.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// Hands pixels to ScreenCapture and checks the PNG that reaches storage, or the failure that is
// reported instead. Both tests keep one order: start the write, wait for the worker, run one
// engine frame, and only then look at the request.
class WritePicture : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        storage = std::make_unique<platform::Storage>(folder.path());
        capture = std::make_unique<render::ScreenCapture>(*engine, *renderer, *storage);
    }
    void TearDown() override {
        // The capture was built on the engine and the renderer, so it goes before the base fixture
        // takes its own things down.
        capture.reset();
        RenderTest::TearDown();
    }
    testsupport::TempDir folder;
    std::unique_ptr<platform::Storage> storage;
    std::unique_ptr<render::ScreenCapture> capture;
};

TEST_F(WritePicture, PixelsReadByTheGameAreWrittenOnTheCaptureWorkerAndReported) {
    auto pixels = makeTexture(30, 20, [](int x, int) { return x < 15 ? kRed : kBlue; });
    // A count rather than a flag, so that a second report of the same write would show.
    int reported = 0;
    auto request = capture->writePicture("mine.png", pixels, [&](const render::CaptureRequest&) { ++reported; });
    pixels.reset();  // the job keeps the pixels alive
    capture->waitForWrites();
    engine->frame(1.0 / 60);
    ASSERT_TRUE(request->succeeded());
    EXPECT_EQ(reported, 1);
    engine::Texture back;
    ASSERT_TRUE(render::decodePng(*storage->read("mine.png"), back));
    EXPECT_EQ(back.width, 30);
    EXPECT_TRUE(near(pixelOf(back, 2, 2), kRed));
    EXPECT_TRUE(near(pixelOf(back, 28, 18), kBlue));
}

TEST_F(WritePicture, NoPixelsOrARefusedNameFailWithALogLine) {
    auto none = capture->writePicture("empty.png", std::make_shared<engine::Texture>());
    // The slash is what makes this name refused; its pixels are good, unlike those of the first
    // request.
    auto refused = capture->writePicture("a/b.png", makeTexture(2, 2, [](int, int) { return kRed; }));
    capture->waitForWrites();
    engine->frame(1.0 / 60);
    EXPECT_TRUE(none->done());
    EXPECT_FALSE(none->succeeded());
    EXPECT_FALSE(refused->succeeded());
    EXPECT_TRUE(log.contains("capture: cannot write a/b.png"));
    EXPECT_FALSE(storage->exists("empty.png"));
}

}  // namespace
