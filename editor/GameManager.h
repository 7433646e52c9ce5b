#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/CategoryTable.h"
#include "model/OptionEditor.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class Canvas;
}
class CanvasController;
class GalleryLoading;
class SoundController;
class UnsavedChanges;

// The character editor: the outfit of the character being edited (an option number per
// category, colour codes, the skin colour), the layers that draw it, and the moves between
// menu, editor, finished view, gallery and home.
//
// Every option change goes through Replacement(): the caller writes OptionNum, makes sure the
// screen controller's SelectButon holds the category, and calls it.
class GameManager : public engine::ComponentOf<GameManager>, public OptionEditor {
public:
    static constexpr const char* kTypeName = "GameManager";
    static void describe(engine::TypeBuilder<GameManager>& t);

    // Layer objects, each drawing one layer with a sprite layer.
    engine::ObjectRef bodyObject;
    engine::ObjectRef shirtObject;
    engine::ObjectRef pentObject;
    engine::ObjectRef hairObject;
    engine::ObjectRef shoesObject;
    engine::ObjectRef eyeObject;
    engine::ObjectRef lipsObject;
    engine::ObjectRef glassesObject;
    engine::ObjectRef necklessObject;

    // Option pictures of the layers above; the option number is the index.
    std::vector<engine::Sprite> shirtSprite;
    std::vector<engine::Sprite> pentSprite;
    std::vector<engine::Sprite> hairSprite;
    std::vector<engine::Sprite> shoesSprite;
    std::vector<engine::Sprite> eyeSprite;
    std::vector<engine::Sprite> lipsSprite;
    std::vector<engine::Sprite> glassesSprite;
    std::vector<engine::Sprite> necklessSprite;
    // The layers of categories added to the category table, each carrying a CategoryLayer that
    // names its category and holds its pictures.
    std::vector<engine::ObjectRef> moreLayers;

private:
    // The first showing of the gallery runs a loading step.
    bool loadOnce = true;

public:
    // The gallery runs a loading step the next time it is shown.
    bool gallerReLoad = false;
    // A character was saved or restored since the last return home.
    bool mainReLoad = false;

    // Screen objects of the editing flow.
    engine::ObjectRef Tatorial;
    engine::ObjectRef panelHome;
    engine::ObjectRef Gallery;
    engine::ObjectRef MainPanel;
    std::vector<engine::ObjectRef> BGs;  // one background object per option of category 6
    engine::ObjectRef editButton;
    // The finished view\'s house: the way home from that view, shown with its buttons.
    engine::ObjectRef finishHome;
    engine::ObjectRef ShareButton;
    engine::ObjectRef SaveButton;
    engine::Ref<render::Canvas> can;
    engine::ObjectRef ManuPanel;

    // The option that the next Replacement applies.
    int OptionNum = 0;

    // Option number per category; -1 when nothing is chosen.
    int OptionNumPent = -1;
    int OptionNumShirt = -1;
    int OptionNumShoes = -1;
    int OptionNumNose = -1;
    int OptionNumEyes = -1;
    int OptionNumMouth = -1;
    int OptionNumHairs = -1;
    int OptionNumBody = -1;
    int OptionNumGlasses = -1;
    int OptionNumBrows = -1;
    int OptionNumBack = -1;
    int OptionNumScarf = -1;
    int OptionNumWings = -1;
    int OptionNumAccess = -1;
    int OptionNumGloves = -1;

    // Colour codes: three groups of three decimal digits, red, green, blue.
    std::string OptionNumPentC = kUntinted;
    std::string OptionNumShirtC = kUntinted;
    std::string OptionNumShoesC = kUntinted;
    std::string OptionNumHairsC = kUntinted;
    std::string OptionNumEyesC = kUntinted;
    std::string OptionNumGlassesC = kUntinted;
    std::string OptionNumScarfC = kUntinted;
    std::string OptionNumWingsC = kUntinted;
    std::string OptionNumAccessC = kUntinted;
    std::string OptionNumGlovesC = kUntinted;
    std::string BackGroundColor = kUntinted;
    std::string BaseColor = kDefaultSkin;

    // Option numbers and colour codes of the categories that the category table has and that no
    // field above holds, under their record codes: a category added to the table is recorded,
    // saved and reset with no field of its own.
    std::map<std::string, int> moreOptions;
    std::map<std::string, std::string> moreColours;

private:
    // Taken when the component starts.
    engine::ObjectRef CanvasControler;
    engine::Ref<SoundController> sc;
    // The saving component (ScreenShotTake) and the gallery's loader (LoadGallery), held as
    // components and used through what they implement (saving(), galleryLoading()).
    engine::Ref<engine::Component> CAS;
    engine::Ref<engine::Component> SST;
    engine::Ref<engine::Component> LG;

public:
    // Interstitial pacing of option changes; kept for the whole process, across reloads.
    static int trackAd;

    static constexpr const char* kUntinted = "255255255";
    static constexpr const char* kDefaultSkin = "253235229";

    // The categories the editor works with: the game's own table, or another one (tests).
    const CategoryTable& categories() const { return *categories_; }
    void useCategories(const CategoryTable& table) { categories_ = &table; }

    // Outfit state and replacement.
    void Replacement();
    void applyOption(int option) override;
    void RemovePent(int i);
    void RemoveShirt(int i);
    void RemoveHair(int i);
    void RemoveShoes(int i);
    void RemoveMouth(int i);
    void RemoveEye(int i);
    void RemoveEyeBrows(int i);
    void RemoveNose(int i);
    void Removeglass(int i);
    void RemoveScarf(int i);
    void RemoveWings(int i);
    void RemoveAccess(int i);
    void RemoveGloves(int i);
    void Removepatern(int i);
    void ResetValue();

    // Colour codes and tinting.
    void ColorChangeHairs(const std::string& color);
    void BAseColorChange(const std::string& color);
    // The tint of a colour code: the low eight bits of each group, alpha 255. Empty when the
    // code is shorter than nine characters or a group is not three decimal digits.
    static std::optional<engine::Color> decodeColour(const std::string& code);
    // The tint a background colour gives the background pictures: the colour at half strength.
    static engine::Color backgroundTint(engine::Color colour);

    // Editing flow.
    void StartNewGame(int chr);
    void NextChar();
    void startNextStage();
    void edit();
    void SetBack();
    void ShowGallery();
    void HideGallery();
    void Home();
    void HomePanelShow();
    void HomePanelShowOff();
    void PanelShowOff();
    void NextStageOpen();
    void checkerTotorial();
    void DeactivateTot();

protected:
    void start() override;

private:
    const CategoryTable* categories_ = &CategoryTable::game();

    void showTutorial();
    // The tutorial was asked for while the menu still covered the editor: it comes with the
    // editor, once the menu has gone.
    bool tutorialDue_ = false;

    CanvasController* canvasController() const;
    UnsavedChanges* saving() const;
    GalleryLoading* galleryLoading() const;
    int prefsInt(const std::string& key) const;
    void requestInterstitial();
    void setStartValues();
    void applyToCategory(int category, int option);
    static void record(bool applied, int& optionField, int option);
    bool applyPicture(engine::GameObject* layer, const std::vector<engine::Sprite>& pictures, int option,
                      LayerChoice show);
    static bool showBackground(const std::vector<engine::ObjectRef>& backgrounds, int option);
    static bool showSwitched(engine::GameObject* group, int option);
    void resetLayers();
    void setPicture(engine::GameObject* layer, const std::vector<engine::Sprite>& pictures);
    void tintBodySprite(engine::Color colour);
    void tintBackgrounds(engine::Color colour);
    void tintHomeButton(engine::Color colour);
    void turnSavedIntoGalleryReload();
    void setCanvasMode(bool overlay);
    void leaveFinishedView();
    void closeFinishedViewForHome();
};
