#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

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
    // The screen controller's field holding the overlays ("HairsLock"); empty for a category it
    // declares no field for, whose overlays an unlock panel of the category holds.
    std::string overlays;
};

// One category as assets/data/categories.json gives it. The table is data: it names the fields
// of the editor and the screen controller where a category's values, layer and overlays live
// ("OptionNumHairs"), and those folders bind the names to their fields (editor/OutfitFields.h,
// CanvasController::lockOverlaysOf); a category without a field of its own keeps its values
// under its record code. So the table knows no component, and every game folder can build on it.
struct Category {
    enum class Layer {
        None,         // no layer the editor changes (drawn by the layout, or not at all)
        Picture,      // one layer object showing the option's picture
        Backgrounds,  // one object per option, the chosen one shown
        // A layer group of the figure whose children are its pictures, one per option, the
        // chosen one shown by its layer switch (the girl's brows and nose).
        Switched,
    };

    int number = 0;
    std::string name;
    std::string code;  // the record's field code of the option ("H")
    std::string option;      // the editor's field of the option ("OptionNumHairs"), or empty
    std::string colourCode;  // empty: the category has no colour
    std::string colour;      // the editor's field of the colour ("OptionNumHairsC"), or empty
    // The colour is written after the skin and replayed last in a restore (the background's).
    bool colourLast = false;

    Layer layer = Layer::None;
    // The editor's fields of the layer object and its picture list ("hairObject", "hairSprite");
    // both empty for a Picture layer that a layer of the category's own stands for.
    std::string layerObject;
    std::string layerPictures;
    std::string backgrounds;  // the editor's field of a Backgrounds layer's objects ("BGs")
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
    // should once. Whether the field names it gives are declared is for the folders that bind
    // them to say (checkOutfitFields, CanvasController::checkLockFields).
    static engine::Result<CategoryTable> parse(std::string_view text);
    // The table the game was built with.
    static const CategoryTable& game();

    const std::vector<Category>& categories() const { return categories_; }
    const Category* find(int number) const;
    // The category whose objects are the backgrounds (its colour tints them), or null.
    const Category* backgrounds() const;

    const std::string& skinCode() const { return skinCode_; }
    // The editor's field of the skin colour ("BaseColor").
    const std::string& skin() const { return skin_; }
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
    std::string skin_;
    std::vector<int> recordOrder_;
    std::vector<int> lockResetOrder_;
    std::vector<int> lockApplyOrder_;
    std::map<std::string, std::vector<SampleStep>> samples_;
};
