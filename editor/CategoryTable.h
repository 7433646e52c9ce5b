#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Result.h"

class GameManager;
class CanvasController;

// How a choice puts its picture on a layer the editor draws.
enum class LayerChoice {
    HideThenShow,  // hidden, the picture set, shown again
    Show,          // shown, then the picture set: a choice brings back a cleared layer
    Keep,          // the picture set, the layer's shown state kept
};

// What a reset (a new game, home) does to the layer.
enum class LayerReset { Hide, FirstPicture };

// A category's lock overlays: the store's count of unlocked overlays and the overlays.
struct CategoryLock {
    std::string key;  // "Hlock"
    // CanvasController's array of the overlays; null for a category the controller declares no
    // array for, whose overlays an UnlockPanel among CanvasController::moreUnlockPanels holds.
    std::vector<engine::ObjectRef> CanvasController::*overlays = nullptr;
};

// One category as assets/data/categories.json gives it, its names bound to the fields they mean.
// Option and colour values live in GameManager's declared fields (OptionNumHairs) or, for a
// category GameManager declares none for, under the record code in GameManager::moreOptions and
// moreColours; its layer is then one of GameManager::moreLayers, carrying a CategoryLayer.
struct Category {
    enum class Layer {
        None,         // no layer the editor changes (drawn by the layout, or not at all)
        Picture,      // one layer object showing the option's picture
        Backgrounds,  // one object per option, the chosen one shown
        // A layer group of the figure whose children are its pictures, one per option, the
        // chosen one shown by its LayerSwitch (the girl's brows and nose); a CategoryLayer among
        // GameManager::moreLayers names its category.
        Switched,
    };

    int number = 0;
    std::string name;
    std::string code;  // the record's field code of the option ("H")
    int GameManager::*option = nullptr;
    std::string colourCode;  // empty: the category has no colour
    std::string GameManager::*colour = nullptr;
    // The colour is written after the skin and replayed last in a restore (the background's).
    bool colourLast = false;

    Layer layer = Layer::None;
    // GameManager's layer object and picture list; both null for a Picture layer that a
    // CategoryLayer among GameManager::moreLayers stands for.
    engine::ObjectRef GameManager::*layerObject = nullptr;
    std::vector<engine::Sprite> GameManager::*layerPictures = nullptr;
    std::vector<engine::ObjectRef> GameManager::*backgrounds = nullptr;
    LayerChoice choose = LayerChoice::Show;
    LayerReset reset = LayerReset::Hide;

    std::optional<CategoryLock> lock;
    // The category button goes whenever a bar of the boy is selected (the gloves').
    bool hiddenWithBoysBar = false;
    // What CanvasController::CharacterButtonActive does to the category's button: shown or
    // hidden for the character buttons 1 and 3, and for the others; empty leaves it as it is.
    std::optional<bool> buttonOnCharacterOneOrThree;
    std::optional<bool> buttonOnOtherCharacter;

    bool hasColour() const { return !colourCode.empty(); }
    int& optionIn(GameManager& outfit) const;
    int optionIn(const GameManager& outfit) const;
    std::string& colourIn(GameManager& outfit) const;
    std::string colourIn(const GameManager& outfit) const;
    // The object of a Picture or Switched layer, and a Picture layer's option pictures; null and
    // empty when the layout set none.
    engine::GameObject* layerIn(const GameManager& outfit) const;
    const std::vector<engine::Sprite>& picturesIn(const GameManager& outfit) const;
    // The number of options the editor can put on the layer; 0 without a layer.
    int optionCount(const GameManager& outfit) const;
    // The lock overlays; null without a lock or overlays.
    const std::vector<engine::ObjectRef>* overlaysIn(const CanvasController& controller) const;
};

// One step that opens a gallery sample: the category, its option and, when not empty, the colour
// code it is tinted with.
struct SampleStep {
    int category = 0;
    int option = 0;
    std::string colour;
    friend bool operator==(const SampleStep&, const SampleStep&) = default;
};

// The category table of assets/data/categories.json: the categories, the skin's record field,
// the record's order and the two orders the lock counts are reset and applied in. The game's own
// table is built into the program (game()); tests parse others.
class CategoryTable {
public:
    // Reads and checks a table: numbers and codes unique, each order naming every category it
    // should once, every field name one that GameManager or CanvasController declares with the
    // type it needs.
    static engine::Result<CategoryTable> parse(std::string_view text);
    // The table the game was built with.
    static const CategoryTable& game();

    const std::vector<Category>& categories() const { return categories_; }
    const Category* find(int number) const;
    // The category whose objects are the backgrounds (its colour tints them), or null.
    const Category* backgrounds() const;

    const std::string& skinCode() const { return skinCode_; }
    std::string GameManager::*skin() const { return skin_; }
    // The categories in the order of the record's fields.
    const std::vector<int>& recordOrder() const { return recordOrder_; }
    // The lockable categories in the order their counts are reset, and applied at start.
    const std::vector<int>& lockResetOrder() const { return lockResetOrder_; }
    const std::vector<int>& lockApplyOrder() const { return lockApplyOrder_; }
    // The steps that open the gallery's sample of a kind ("Girl", "Boy"); none for another kind.
    const std::vector<SampleStep>& sample(const std::string& kind) const;

private:
    std::vector<Category> categories_;
    std::string skinCode_;
    std::string GameManager::*skin_ = nullptr;
    std::vector<int> recordOrder_;
    std::vector<int> lockResetOrder_;
    std::vector<int> lockApplyOrder_;
    std::map<std::string, std::vector<SampleStep>> samples_;
};
