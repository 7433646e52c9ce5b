#pragma once

#include <optional>
#include <string>

#include "gallery/CharacterChunk.h"
#include "gallery/CharacterImport.h"
#include "platform/engine/TypeBuilder.h"

class BoyLook;
class LoadGallery;
class ScreenShotTake;

// Brings pictures from outside into the gallery. The gallery's "add a picture" control asks the
// platform for a chooser; where there is none (the desktop) it shows how to bring one in: drop
// it onto the window. Every picture that arrives (platform::PictureInbox) is handed to
// CharacterImport: one that carries a character becomes a saved character and its tile is added
// to the gallery once the store has committed it; any other is refused with a picture that says
// "can't open this", and the log says why. Pictures are brought in one at a time, and not while
// a save is under way: each takes the next number of its kind.
class ImportPicture : public engine::ComponentOf<ImportPicture> {
public:
    static constexpr const char* kTypeName = "ImportPicture";
    static void describe(engine::TypeBuilder<ImportPicture>& t);

    engine::ObjectRef cantOpen;  // shown when a picture is refused
    engine::ObjectRef dropHint;  // shown by "add a picture" where the platform has no chooser
    engine::ObjectRef Gallery;
    engine::ObjectRef MainPanel;
    // Pictures brought in and refused so far.
    int imported = 0;
    int refused = 0;

    void AddPicture();
    void CloseCantOpen();
    void CloseDropHint();

    // What the options, colours and looks of this game's screen may be.
    CharacterLimits limits() const;

protected:
    void start() override;
    void update() override;

private:
    bool busy() const;
    void bringIn(const std::string& origin, const std::string& bytes);
    void finish();
    void refuse(const std::string& origin, const std::string& why);
    void listNewPicture();
    bool galleryShown() const;

    engine::ObjectRef gameManager_;
    engine::Ref<BoyLook> boyLook_;
    engine::Ref<LoadGallery> loader_;
    engine::Ref<ScreenShotTake> save_;
    struct Pending {
        std::string origin;
        CharacterImport::Imported imported;
    };
    std::optional<Pending> pending_;
};
