#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

class BoyLook;
class CanvasController;
class GameManager;
class SoundController;
namespace platform {
class Prefs;
class Storage;
}  // namespace platform
namespace input {
class InputField;
}
namespace render {
struct PngText;
class CaptureRequest;
class Text;
}  // namespace render

// The save button's component. It asks for a name, refuses an empty, used or unsafe one,
// allocates the picture's number (or keeps the number of the picture being edited), captures
// the screen to a PNG file in the private storage folder and, one second later, writes the
// picture's path key and record, flashes and says "saved".
//
// It holds the unsaved-changes flag (`checker`: every outfit or skin change sets it; while it
// is false there is nothing to save) and the edit context that reopening a saved picture sets,
// so that saving it under its unchanged name replaces it.
class ScreenShotTake : public engine::ComponentOf<ScreenShotTake> {
public:
    static constexpr const char* kTypeName = "ScreenShotTake";
    static void describe(engine::TypeBuilder<ScreenShotTake>& t);

    engine::ObjectRef ShowText;
    engine::ObjectRef GameManager;
    engine::Ref<SoundController> sc;
    engine::ObjectRef flash;
    engine::ObjectRef panel;
    engine::ObjectRef cam;
    engine::ObjectRef saved;
    engine::ObjectRef NoSavePanel;
    engine::Ref<render::Text> name;
    std::string EditedName;
    bool checker = false;
    bool EditPic = false;
    int number = 0;
    std::string FILENAME_PREFIX;
    engine::ObjectRef CanvasControler;
    engine::ObjectRef NamePanel;
    bool sameName = false;
    // The kind word ("Girl" or "Boy") of the picture being edited, set with the rest of the edit
    // context: a picture of one kind is never saved over by a character of the other kind.
    std::string EditKind;
    // The name box, which the save button fills: empty for a new character, the picture's own
    // name while a reopened picture is being edited (so that Ok saves it over).
    engine::Ref<input::InputField> nameField;
    // A reopened picture is what the editor shows; a new game or a sample ends it.
    bool editingReopened = false;

    void TakeScreenShot();
    void TakeScreenShotWithName();
    void DisableFlash();
    void DisableSaved();
    void DisableUnSaved();
    void SaveData();

    // From the capture to the path key and record; how long the flash then shows.
    static constexpr double kRecordDelay = 1.0;
    static constexpr double kFlashTime = 1.0;

    // The text chunk that a picture of the character on screen carries, under the name given
    // (CharacterChunk): its kind, record, look and name, so that the picture can be brought
    // back in as a saved character.
    std::vector<render::PngText> characterText(const std::string& typed);
    // The name of the saved picture being edited, for a picture of it that is not a save (a
    // share); empty when the character on screen was never saved.
    std::string editedPictureName() const;

    // The capture of the last confirmed save (null before the first one).
    const std::shared_ptr<const render::CaptureRequest>& lastCapture() const { return lastCapture_; }

protected:
    void start() override;

private:
    struct Kind {
        std::string word;
        std::string counterKey;
        int character = 0;
    };
    Kind currentKind() const;
    bool editsThisKind(const Kind& kind) const;
    bool nameUsed(const Kind& kind, const std::string& typed, int counter) const;
    void refuse(const std::string& reason);
    std::string nameToOffer() const;
    void capture(const Kind& kind, int n, const std::string& typed, const std::string& replacedFile);
    engine::Routine delayedShare();
    engine::Routine delayedShare2();
    engine::Routine saveAfterCapture(std::string kindWord, std::string counterKey);
    int savedNumber(const std::string& counterKey) const;

    CanvasController* canvasController() const;
    ::GameManager* outfit();
    platform::Prefs* prefs() const;
    const platform::Storage* storage() const;
    std::string productName() const;

    engine::Ref<BoyLook> boyLook_;
    std::shared_ptr<const render::CaptureRequest> lastCapture_;
};
