#include "gallery/ShareCapture.h"

#include <cstdio>

#include "gallery/NativeShare.h"
#include "gallery/PictureNaming.h"
#include "gallery/ScreenShotTake.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/engine/WallClock.h"
#include "platform/render/ScreenCapture.h"
#include "platform/share/ShareSheet.h"
#include "platform/storage/Storage.h"

int ShareCapture::ss = 0;

namespace {

using engine::setActive;

constexpr const char* kMimeType = "image/png";
constexpr const char* kShareExtension = ".png";
// "dd-MM-yyyy_HH:mm:ss_" in front of the share name of Screenshot().
constexpr std::size_t kDatedPrefixLength = 20;

engine::LocalTime now(const engine::Engine& e) {
    if (const auto* clock = e.service<engine::WallClock>()) return clock->now();
    return engine::SystemWallClock().now();
}

std::string format(const char* pattern, const engine::LocalTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, t.day, t.month, t.year, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

void ShareCapture::describe(engine::TypeBuilder<ShareCapture>& t) {
    t.field("ScreenshotName", &ShareCapture::ScreenshotName)
        .staticField("ss", &ShareCapture::ss)
        .field("panel", &ShareCapture::panel)
        .field("cam", &ShareCapture::cam)
        .method("ShareScreenshotWithText", &ShareCapture::ShareScreenshotWithText)
        .method("Screenshot", &ShareCapture::Screenshot)
        .method("Clear_SavedScreenShots", &ShareCapture::Clear_SavedScreenShots);
}

void ShareCapture::ShareScreenshotWithText(const std::string& text) {
    setActive(panel, false);
    setActive(cam, true);
    ScreenshotName = nextShareName();
    ++ss;
    const std::string path = sharePath(ScreenshotName);
    // A file an earlier run left under this name must go first: the share waits for the name to
    // appear, and would otherwise send the old picture (a folder that cannot be written keeps it).
    const platform::Storage* folder = service<platform::Storage>();
    if (folder && folder->exists(ScreenshotName))
        if (const engine::Status removed = folder->remove(ScreenshotName); !removed) {
            shareFailed(removed.error());
            return;
        }
    engine().log().write("datetet" + format("%02d/%02d/%04d %02d:%02d:%02d", now(engine())));
    std::shared_ptr<const render::CaptureRequest> capture;
    if (auto* screen = service<render::ScreenCapture>())
        capture = screen->captureToFile(ScreenshotName, characterText());
    else
        engine().log().write("share: no screen to capture " + ScreenshotName);
    startRoutine(delayedShare(ScreenshotName, path, text, std::move(capture)));
}

// The share counter goes in front of the name at each share, so the name grows; it starts
// again from the first name before any file name made from it would pass the longest name the
// file system takes.
std::string ShareCapture::nextShareName() const {
    const std::string grown = std::to_string(ss) + ScreenshotName;
    if (grown.size() + kDatedPrefixLength <= PictureNaming::kMaxFileName) return grown;
    return std::to_string(ss) + kFirstName;
}

std::string ShareCapture::sharePath(const std::string& name) const {
    const platform::Storage* folder = service<platform::Storage>();
    return (folder ? folder->dir() : std::string(".")) + "/" + name;
}

// A capture that could not be written (a full disk) ends the share at once: the controls come
// back and the player sees that no picture was made. One that never appears is given up after a
// while, with the controls back as well.
engine::Routine ShareCapture::delayedShare(std::string name, std::string path, std::string text,
                                   std::shared_ptr<const render::CaptureRequest> capture) {
    const double since = engine().time();
    const platform::Storage* folder = service<platform::Storage>();
    while (!(folder && folder->exists(name))) {
        if (capture && capture->done() && !capture->succeeded()) {
            shareFailed(capture->error());
            co_return;
        }
        if (engine().time() - since >= kGiveUpAfter) {
            engine().log().write("share: " + name + " did not appear; nothing shared");
            showControls();
            co_return;
        }
        co_await engine::seconds(kCheckInterval);
    }
    showControls();
    NativeShare::Share(service<platform::ShareSheet>(), text, path, "", "", kMimeType, true, "");
}

// A shared picture carries the character on screen too, under the name of its saved picture
// when it is one.
std::vector<render::PngText> ShareCapture::characterText() {
    ScreenShotTake* save = engine().findObjectOfType<ScreenShotTake>();
    return save ? save->characterText(save->editedPictureName()) : std::vector<render::PngText>{};
}

void ShareCapture::shareFailed(const std::string& why) {
    engine().log().write("share failed: " + why);
    showControls();
    if (ScreenShotTake* save = engine().findObjectOfType<ScreenShotTake>()) save->showFailure();
}

void ShareCapture::showControls() {
    setActive(panel, true);
    setActive(cam, false);
}

void ShareCapture::Screenshot() { startRoutine(GetScreenshot()); }

engine::Routine ShareCapture::GetScreenshot() {
    co_await engine::endOfFrame();
    auto texture = std::make_shared<engine::Texture>();
    auto* screen = service<render::ScreenCapture>();
    if (!screen || !screen->readPixels(*texture)) {
        engine().log().write("share: the screen could not be read");
        co_return;
    }
    Save_Screenshot(std::move(texture));
}

void ShareCapture::Save_Screenshot(std::shared_ptr<engine::Texture> texture) {
    const std::string name = format("%02d-%02d-%04d_%02d:%02d:%02d", now(engine())) + "_" + ScreenshotName;
    if (auto* screen = service<render::ScreenCapture>())
        screen->writePicture(name, std::move(texture), characterText());
    startRoutine(DelayedShare_Image(name, sharePath(name)));
}

engine::Routine ShareCapture::DelayedShare_Image(std::string name, std::string path) {
    const double since = engine().time();
    const platform::Storage* folder = service<platform::Storage>();
    while (!(folder && folder->exists(name))) {
        if (engine().time() - since >= kGiveUpAfter) {
            engine().log().write("share: " + name + " did not appear; nothing shared");
            co_return;
        }
        co_await engine::seconds(kCheckInterval);
    }
    NativeShare_Image(path);
}

void ShareCapture::NativeShare_Image(const std::string& path) {
    NativeShare::Share(service<platform::ShareSheet>(), "Test text", path, "", "Test subject.", kMimeType,
                       true, "Select sharing app");
}

// The share files end in ".png"; saved pictures have no extension, and one whose typed name
// ends in ".png" is still a saved picture, so it stays.
void ShareCapture::Clear_SavedScreenShots() {
    const platform::Storage* folder = service<platform::Storage>();
    if (!folder) return;
    const std::string product = engine().settings().productName;
    for (const std::string& file : folder->list())
        if (file.ends_with(kShareExtension) && !PictureNaming::isSavedPicture(product, file))
            if (const engine::Status removed = folder->remove(file); !removed) engine().log().write(removed.error());
}
