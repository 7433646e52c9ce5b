#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/CharacterKind.h"
#include "model/UnsavedChanges.h"
#include "platform/engine/Result.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/CaptureWriter.h"

class BoyLook;
class CanvasController;
class GameManager;
class SoundController;
namespace platform {
class Prefs;
class PrefsBatch;
class PrefsCommit;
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
// chooses the picture's number (or keeps the number of the picture being edited) and captures
// the screen to a staged PNG file in the private storage folder. One second later, once the
// file is complete, the counter, the path key, the record (and the boy's look) go to the store
// in one commit; the picture takes its name right after it. Only when that commit is on disk
// does the screen flash and say "saved". A kill at any moment leaves the old character or the
// new one, whole: an over-saved character keeps its path key and record until the commit
// replaces them.
//
// A save that cannot be made (the capture or the commit failed, the store cannot be written,
// no number is left) shows `notSaved` instead of "saved", writes one log line that says why
// ("save failed: " + the cause: disk full, permission denied, store locked, ...) and changes
// nothing in the store.
//
// It holds the unsaved-changes flag (`checker`: every outfit or skin change sets it; while it
// is false there is nothing to save) and the edit context that reopening a saved picture sets,
// so that saving it under its unchanged name replaces it.
class ScreenShotTake : public engine::ComponentOf<ScreenShotTake>, public UnsavedChanges {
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
    // The message shown instead of `saved` when a save or a deletion could not be made.
    engine::ObjectRef notSaved;
    // The name box, which the save button fills: empty for a new character, the picture's own
    // name while a reopened picture is being edited (so that Ok saves it over).
    engine::Ref<input::InputField> nameField;
    // A reopened picture is what the editor shows; a new game or a sample ends it.
    bool editingReopened = false;

    bool hasUnsavedChanges() const override { return checker; }
    void markUnsaved() override { checker = true; }
    void startNewCharacter() override { editingReopened = false; }

    void TakeScreenShot();
    void TakeScreenShotWithName();
    void DisableFlash();
    void DisableSaved();
    void DisableUnSaved();
    // Writes the record of the character on screen under the number SaveData chooses, in a
    // commit of its own (the save routine writes it with the path key instead).
    void SaveData();
    void DisableNotSaved();

    // Shows the player that the save was not made, and logs why ("save failed: " + why).
    void reportFailure(const std::string& why);
    // Shows `notSaved` in place of the save's screens, for other work that could not be done
    // (a deletion), which logs its own line.
    void showFailure();
    // True from the confirm until the save is done or has failed.
    bool saving() const { return saving_; }

    // From the capture to the path key and record; how long the flash then shows.
    static constexpr double kRecordDelay = 1.0;
    static constexpr double kFlashTime = 1.0;
    // Frames the camera mark waits for: the captured frame is drawn without it.
    static constexpr int kFramesBeforeMark = 2;

    // The text chunk that a picture of the character on screen carries, under the name given
    // (CharacterChunk): its kind, record, look and name, so that the picture can be brought
    // back in as a saved character.
    std::vector<render::PngText> characterText(const std::string& typed);
    // The name of the saved picture on screen, for a picture of it that is not a save (a
    // share): the one being edited, or the one just saved while the character is still as it
    // was saved; empty when the character on screen was never saved.
    std::string editedPictureName();

    // The capture of the last confirmed save (null before the first one).
    const std::shared_ptr<const render::CaptureRequest>& lastCapture() const { return lastCapture_; }

protected:
    // Finishes what an interrupted run left (settleLeftOverSaves) before anything is saved or
    // listed.
    void start() override;

private:
    struct Kind {
        std::string word;
        std::string counterKey;
        CharacterKind character = CharacterKind::Girl;
    };
    // One save between the confirm and its end.
    struct Save {
        Kind kind;
        int number = 0;
        bool overSave = false;
        std::string typed;         // the name as typed
        std::string file;          // the picture's file name, also its path key's value
        std::string replacedFile;  // the over-saved picture's file when its name differs
    };
    Kind currentKind() const;
    bool editsThisKind(const Kind& kind) const;
    bool nameUsed(const Kind& kind, const std::string& typed) const;
    bool fontShows(const std::string& typed) const;
    engine::Result<int> newNumber(const Kind& kind, const std::string& typed) const;
    void refuse(const std::string& reason);
    std::string nameToOffer() const;
    void capture();
    engine::Routine delayedShare();
    engine::Routine delayedShare2();
    engine::Routine saveAfterCapture();
    std::shared_ptr<const platform::PrefsCommit> commitSave();
    void saveCommitted(const platform::PrefsCommit& commit);
    void endSave();
    bool recordChanges(platform::PrefsBatch& batch, const Kind& kind, int number);
    void settleLeftOverSaves();

    CanvasController* canvasController() const;
    ::GameManager* outfit();
    render::CaptureWriter::Part picturePart();
    platform::Prefs* prefs() const;
    const platform::Storage* storage() const;
    std::string productName() const;

    engine::Ref<BoyLook> boyLook_;
    std::shared_ptr<const render::CaptureRequest> lastCapture_;
    // The character of the last completed save, as its picture carries it, and its name.
    std::string savedCharacter_;
    std::string savedName_;
    bool saving_ = false;
    Save save_;
};
