#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

namespace engine {
struct Texture;
}
namespace render {
class CaptureRequest;
struct PngText;
}

// The share button's component: captures the screen to a PNG file in the private storage
// folder, waits until the file is there, and hands it to the share sheet. Two ways: the
// engine's capture, shared with the button's text; or the pixels read here, saved under a
// dated name and shared with fixed texts.
class ShareCapture : public engine::ComponentOf<ShareCapture> {
public:
    // The name the layouts and scripts know it by.
    static constexpr const char* kTypeName = "Test";
    static void describe(engine::TypeBuilder<ShareCapture>& t);

    std::string ScreenshotName = kFirstName;
    // Shares made in this process, across reloads of the screen.
    static int ss;
    engine::ObjectRef panel;
    engine::ObjectRef cam;

    static constexpr const char* kFirstName = "screenshot.png";
    // How often a share looks for its file, and how long it looks before giving up.
    static constexpr double kCheckInterval = 0.05;
    static constexpr double kGiveUpAfter = 10.0;

    void ShareScreenshotWithText(const std::string& text);
    void Screenshot();
    void Clear_SavedScreenShots();

private:
    engine::Routine delayedShare(std::string name, std::string path, std::string text,
                                 std::shared_ptr<const render::CaptureRequest> capture);
    engine::Routine GetScreenshot();
    void Save_Screenshot(std::shared_ptr<engine::Texture> texture);
    engine::Routine DelayedShare_Image(std::string name, std::string path);
    void NativeShare_Image(const std::string& path);
    std::string nextShareName() const;
    std::string sharePath(const std::string& name) const;
    void showControls();
    // The picture to share could not be made: says so to the player and in the log.
    void shareFailed(const std::string& why);
    std::vector<render::PngText> characterText();
};
