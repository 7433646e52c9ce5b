/*
 * Turns the category table's JSON into checked Category rows and then answers where each
 * category's values live. CategoryTable::parse reads the rows first, then the skin, checks
 * uniqueness, and last reads the orders and samples, which refer to categories by number; the
 * first failure ends the parse with a message naming the place. Field names in the JSON become
 * pointers to members of GameManager or CanvasController, so the accessors in the second half need
 * no name lookup. Where such a pointer is null, they fall back to the added maps, layers and
 * panels, keyed by record code or category number.
 */
#include "editor/CategoryTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "editor/CategoryLayer.h"
#include "editor/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeBuilder.h"
#include "screen/CanvasController.h"
#include "screen/UnlockPanel.h"

// The text of assets/data/categories.json, built into the program (CategoryTableText.cpp.in).
extern const char* const kCategoryTableText;

namespace {

using json = nlohmann::json;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The declarations the table's names are bound against, made once.
const engine::TypeInfo& outfitType() {
    static const engine::TypeInfo info = engine::TypeBuilder<GameManager>::described();
    return info;
}

const engine::TypeInfo& controllerType() {
    static const engine::TypeInfo info = engine::TypeBuilder<CanvasController>::described();
    return info;
}

// Reads a member that must be there: absent, not a string and empty all give the same failure, so
// a caller that gets a value knows it is not empty.
engine::Result<std::string> text(const json& object, const char* member, const std::string& where) {
    const auto it = object.find(member);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        return engine::fail(where + ": " + inQuotes(member) + " is missing or not a name");
    return it->get<std::string>();
}

// Keeps three states apart: true, false and not given. A value that is not a boolean counts as not
// given, which leaves the category's button as it is.
std::optional<bool> optionalFlag(const json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// Unlike optionalFlag, this folds "not given" into false, for switches that are off unless a row
// turns them on.
bool flag(const json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// An absent member and one that is not a string both come back as an empty string, so callers test
// only for empty. It works on a value that is no object too, since find then returns end().
std::string optionalText(const json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The member of T that the row names under `member`: null when the row names none; a failure
// when it names one that T does not declare with type F.
template <class F, class T>
engine::Result<F T::*> boundField(const json& object, const char* member, const engine::TypeInfo& type,
                                  const std::string& where) {
    // The name is looked up in the type's own description, so a field can be bound only if
    // describe() registers it, and with type F. A field renamed there must be renamed in the table
    // as well, or parse fails.
    const std::string name = optionalText(object, member);
    if (name.empty()) return static_cast<F T::*>(nullptr);
    F T::*field = engine::declaredMember<F, T>(type, name);
    if (!field)
        return engine::fail(where + ": " + type.name + " declares no field " + inQuotes(name) + " of the kind " +
                            inQuotes(member) + " needs");
    return field;
}

// The same, for a name the row must give.
template <class F, class T>
engine::Result<F T::*> requiredField(const json& object, const char* member, const engine::TypeInfo& type,
                                     const std::string& where) {
    // The emptiness test has to come first, because boundField treats a missing name as success
    // and returns a null pointer, which callers of this function use without a check.
    if (optionalText(object, member).empty()) return engine::fail(where + ": " + inQuotes(member) + " is missing");
    return boundField<F, T>(object, member, type, where);
}

// A group whose children are the pictures: a reset shows its first child, or none.
engine::Status readSwitchedLayer(const json& layer, Category& c, const std::string& where) {
    // No object or picture list is bound here: layerObject stays null, so layerIn finds the group
    // by its CategoryLayer. "choose" has already been used up by selecting this kind of layer.
    const std::string reset = optionalText(layer, "reset");
    if (reset != "hide" && reset != "firstPicture")
        return engine::fail(where + ": its layer's \"reset\" is none of the known ways");
    c.layer = Category::Layer::Switched;
    c.reset = reset == "hide" ? LayerReset::Hide : LayerReset::FirstPicture;
    return {};
}

// "choose" decides the kind of layer: "background" and "switch" each have their own form, and the
// three remaining words make a Picture layer. The category's layer members are set only after
// everything the form needs has been read.
engine::Status readLayer(const json& layer, Category& c, const std::string& where) {
    const std::string choose = optionalText(layer, "choose");
    // A background layer reads only "objects"; a "reset" in such a row is not looked at, and
    // choose and reset keep their defaults.
    if (choose == "background") {
        auto objects = requiredField<std::vector<engine::ObjectRef>, GameManager>(layer, "objects", outfitType(), where);
        if (!objects) return engine::fail(objects.error());
        c.layer = Category::Layer::Backgrounds;
        c.backgrounds = *objects;
        return {};
    }
    if (choose == "switch") return readSwitchedLayer(layer, c, where);
    // The maps are the complete list of accepted words. A new LayerChoice or LayerReset value
    // needs an entry here before a row can use it.
    static const std::map<std::string, LayerChoice> kChoices{
        {"hideThenShow", LayerChoice::HideThenShow}, {"show", LayerChoice::Show}, {"keep", LayerChoice::Keep}};
    static const std::map<std::string, LayerReset> kResets{{"hide", LayerReset::Hide},
                                                           {"firstPicture", LayerReset::FirstPicture}};
    const auto chosen = kChoices.find(choose);
    const auto reset = kResets.find(optionalText(layer, "reset"));
    if (chosen == kChoices.end()) return engine::fail(where + ": its layer's \"choose\" is none of the known ways");
    if (reset == kResets.end()) return engine::fail(where + ": its layer's \"reset\" is none of the known ways");
    // A layer without GameManager's field names is one that a CategoryLayer stands for; a row
    // naming one of the two fields must name both.
    const bool named = !optionalText(layer, "object").empty() || !optionalText(layer, "pictures").empty();
    // With neither name given, both pointers stay null and layerIn and picturesIn search
    // moreLayers instead. With only "object" given, named is true, the object binds, and the read
    // of "pictures" then fails as missing.
    auto object = named ? requiredField<engine::ObjectRef, GameManager>(layer, "object", outfitType(), where)
                        : engine::Result<engine::ObjectRef GameManager::*>(nullptr);
    if (!object) return engine::fail(object.error());
    auto pictures = named ? requiredField<std::vector<engine::Sprite>, GameManager>(layer, "pictures", outfitType(), where)
                          : engine::Result<std::vector<engine::Sprite> GameManager::*>(nullptr);
    if (!pictures) return engine::fail(pictures.error());
    c.layer = Category::Layer::Picture;
    c.layerObject = *object;
    c.layerPictures = *pictures;
    c.choose = chosen->second;
    c.reset = reset->second;
    return {};
}

engine::Status readLock(const json& lock, Category& c, const std::string& where) {
    // Filled as a local and moved into the category at the end, so c.lock has a value only when
    // key and overlays were both read. That matters because has_value() is what makes a category
    // lockable for the lock orders.
    CategoryLock l;
    engine::Result<std::string> key = text(lock, "key", where + "'s lock");
    if (!key) return engine::fail(key.error());
    l.key = *key;
    // A lock without "overlays" is accepted with a null pointer; overlaysIn then looks for an
    // UnlockPanel with the category's number.
    auto overlays = boundField<std::vector<engine::ObjectRef>, CanvasController>(lock, "overlays", controllerType(), where);
    if (!overlays) return engine::fail(overlays.error());
    l.overlays = *overlays;
    c.lock = std::move(l);
    return {};
}

// The number is read before anything else because each later message starts with it, as in
// "category 7: its layer's ...".
engine::Result<Category> readCategory(const json& row) {
    if (!row.is_object() || !row.contains("number") || !row["number"].is_number_integer())
        return engine::fail("a category has no number");
    Category c;
    c.number = row["number"].get<int>();
    const std::string where = "category " + std::to_string(c.number);
    // Negative numbers are refused because -1 is the default of CategoryLayer::category and means
    // "no category" in ChoiceMark.
    if (c.number < 0) return engine::fail(where + ": numbers start at 0");
    engine::Result<std::string> name = text(row, "name", where);
    if (!name) return engine::fail(name.error());
    c.name = *name;
    engine::Result<std::string> code = text(row, "code", where);
    if (!code) return engine::fail(code.error());
    c.code = *code;
    // A null result is valid here and in the colour below: the value is then kept in moreOptions
    // or moreColours, under the code just read.
    auto option = boundField<int, GameManager>(row, "option", outfitType(), where);
    if (!option) return engine::fail(option.error());
    c.option = *option;
    c.colourCode = optionalText(row, "colourCode");
    auto colour = boundField<std::string, GameManager>(row, "colour", outfitType(), where);
    if (!colour) return engine::fail(colour.error());
    c.colour = *colour;
    // Only this direction is an error. A colourCode without a colour field is allowed and sends
    // the colour to moreColours.
    if (c.colour && !c.hasColour()) return engine::fail(where + ": it names a colour field but no \"colourCode\"");
    c.colourLast = flag(row, "colourLast");
    if (c.colourLast && !c.hasColour()) return engine::fail(where + ": \"colourLast\" without a colour");
    c.hiddenWithBoysBar = flag(row, "hiddenWithBoysBar");
    // Each of the two flags may be left out on its own, and a row without the object leaves both
    // empty.
    if (const auto buttons = row.find("characterButtonActive"); buttons != row.end() && buttons->is_object()) {
        c.buttonOnCharacterOneOrThree = optionalFlag(*buttons, "oneOrThree");
        c.buttonOnOtherCharacter = optionalFlag(*buttons, "other");
    }
    // A row without "layer" keeps Layer::None, for which layerIn gives null and optionCount gives
    // 0.
    if (const auto layer = row.find("layer"); layer != row.end())
        if (engine::Status read = readLayer(*layer, c, where); !read) return engine::fail(read.error());
    if (const auto lock = row.find("lock"); lock != row.end())
        if (engine::Status read = readLock(*lock, c, where); !read) return engine::fail(read.error());
    return c;
}

// An order: each number a category of the table, none twice, and exactly those that `belongs`
// picks.
template <class Belongs>
engine::Result<std::vector<int>> readOrder(const json& order, const std::string& name,
                                           const std::vector<Category>& categories, Belongs belongs) {
    // Suppose categories 0, 1 and 2 exist and belongs picks 0 and 2. Then [2, 0] passes and keeps
    // that order, [0, 1, 2] fails because 1 does not belong, [0, 0] fails as a repeat, and [2]
    // fails because it leaves out 0.
    if (!order.is_array()) return engine::fail(inQuotes(name) + " is not a list");
    std::vector<int> numbers;
    for (const json& entry : order) {
        if (!entry.is_number_integer()) return engine::fail(inQuotes(name) + " holds something other than a number");
        const int n = entry.get<int>();
        const auto c = std::find_if(categories.begin(), categories.end(), [&](const Category& c) { return c.number == n; });
        if (c == categories.end() || !belongs(*c))
            return engine::fail(inQuotes(name) + " names category " + std::to_string(n) + ", which does not belong there");
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
            return engine::fail(inQuotes(name) + " names category " + std::to_string(n) + " twice");
        numbers.push_back(n);
    }
    // The loop above proves that each listed number belongs; this one proves the reverse, so a
    // category added to the table must also be added to the orders it belongs in.
    for (const Category& c : categories)
        if (belongs(c) && std::find(numbers.begin(), numbers.end(), c.number) == numbers.end())
            return engine::fail(inQuotes(name) + " leaves out category " + std::to_string(c.number));
    return numbers;
}

// The samples: per kind a list of [category, option, colour code] steps, each category one of the
// table's.
engine::Result<std::map<std::string, std::vector<SampleStep>>> readSamples(const json& samples,
                                                                         const std::vector<Category>& categories) {
    std::map<std::string, std::vector<SampleStep>> out;
    if (!samples.is_object()) return engine::fail("\"samples\" is missing or not an object");
    // Exactly these two kinds are read and both must have a list, though it may be empty; other
    // members of "samples" are ignored.
    for (const char* kind : {"Girl", "Boy"}) {
        const auto steps = samples.find(kind);
        if (steps == samples.end() || !steps->is_array())
            return engine::fail("\"samples\" has no list of steps for " + inQuotes(kind));
        for (const json& step : *steps) {
            // The size is tested before the elements are indexed, since indexing a const JSON
            // array past its end is undefined. A step such as [4, 2, ""] passes and becomes
            // category 4, option 2, with no tint.
            if (!step.is_array() || step.size() != 3 || !step[0].is_number_integer() || !step[1].is_number_integer() ||
                !step[2].is_string())
                return engine::fail(std::string("a step of the ") + kind + " sample is not [category, option, colour]");
            const int n = step[0].get<int>();
            if (std::none_of(categories.begin(), categories.end(), [&](const Category& c) { return c.number == n; }))
                return engine::fail(std::string("the ") + kind + " sample names category " + std::to_string(n) +
                                    ", which the table has not");
            out[kind].push_back({n, step[1].get<int>(), step[2].get<std::string>()});
        }
    }
    return out;
}

// Must run before the orders and samples are read, since those look a category up by number and
// take the first match.
engine::Status checkUnique(const std::vector<Category>& categories, const std::string& skinCode) {
    std::set<int> numbers;
    // Option codes, colour codes and the skin's code share one set because they all name fields of
    // the same record. The skin's code goes in first, so a category that repeats it is the one
    // reported.
    std::set<std::string> codes{skinCode};
    std::set<std::string> lockKeys;
    int backgrounds = 0;
    for (const Category& c : categories) {
        const std::string where = "category " + std::to_string(c.number);
        if (!numbers.insert(c.number).second) return engine::fail(where + " is there twice");
        if (!codes.insert(c.code).second) return engine::fail(where + ": its code " + inQuotes(c.code) + " is taken");
        // The category's own code is already in the set, so a colour code equal to it is refused
        // too.
        if (c.hasColour() && !codes.insert(c.colourCode).second)
            return engine::fail(where + ": its colour code " + inQuotes(c.colourCode) + " is taken");
        // Lock keys have a set of their own, so a key may equal a record code but not another
        // lock's key.
        if (c.lock && !lockKeys.insert(c.lock->key).second)
            return engine::fail(where + ": its lock key " + inQuotes(c.lock->key) + " is taken");
        // CategoryTable::backgrounds() returns the first match, so a second such category would
        // never be reached through it.
        if (c.layer == Category::Layer::Backgrounds && ++backgrounds > 1)
            return engine::fail(where + ": only one category can hold the backgrounds");
    }
    return {};
}

}  // namespace

engine::Result<CategoryTable> CategoryTable::parse(std::string_view source) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line turns into an ordinary failure.
    const json document = json::parse(source.begin(), source.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return engine::fail("the category table is not JSON");
    const auto rows = document.find("categories");
    if (rows == document.end() || !rows->is_array() || rows->empty())
        return engine::fail("the category table lists no categories");

    CategoryTable table;
    for (const json& row : *rows) {
        engine::Result<Category> c = readCategory(row);
        if (!c) return engine::fail(c.error());
        table.categories_.push_back(std::move(*c));
    }
    const auto skinRow = document.find("skin");
    // A missing or malformed skin is replaced by an empty object, so the read of "code" below
    // reports it and no separate check is needed.
    const json skin = skinRow != document.end() && skinRow->is_object() ? *skinRow : json::object();
    engine::Result<std::string> skinCode = text(skin, "code", "the skin");
    if (!skinCode) return engine::fail(skinCode.error());
    table.skinCode_ = *skinCode;
    // The skin's colour field is required, unlike a category's, because the skin has no fallback
    // in moreColours.
    auto skinField = requiredField<std::string, GameManager>(skin, "colour", outfitType(), "the skin");
    if (!skinField) return engine::fail(skinField.error());
    table.skin_ = *skinField;
    if (engine::Status unique = checkUnique(table.categories_, table.skinCode_); !unique)
        return engine::fail(unique.error());

    const auto every = [](const Category&) { return true; };
    const auto lockable = [](const Category& c) { return c.lock.has_value(); };
    // A missing record order becomes JSON null, which readOrder refuses as not being a list. The
    // lock orders below default to an empty list instead, which passes only when no category has a
    // lock.
    auto record = readOrder(document.value("recordOrder", json()), "recordOrder", table.categories_, every);
    if (!record) return engine::fail(record.error());
    table.recordOrder_ = std::move(*record);
    const auto lockRow = document.find("lockOrders");
    const json locks = lockRow != document.end() && lockRow->is_object() ? *lockRow : json::object();
    auto reset = readOrder(locks.value("reset", json::array()), "lockOrders.reset", table.categories_, lockable);
    if (!reset) return engine::fail(reset.error());
    table.lockResetOrder_ = std::move(*reset);
    auto apply = readOrder(locks.value("apply", json::array()), "lockOrders.apply", table.categories_, lockable);
    if (!apply) return engine::fail(apply.error());
    table.lockApplyOrder_ = std::move(*apply);
    auto samples = readSamples(document.value("samples", json()), table.categories_);
    if (!samples) return engine::fail(samples.error());
    table.samples_ = std::move(*samples);
    return table;
}

// The table is part of the program: one that does not read is a fault of the build, which a
// test of every build catches first.
const CategoryTable& CategoryTable::game() {
    // The table is built on the first call and kept for the rest of the run, so references and
    // pointers taken from it stay valid. A refused table prints its reason and aborts, so callers
    // get no error to handle.
    static const CategoryTable table = [] {
        engine::Result<CategoryTable> read = parse(kCategoryTableText);
        if (!read) {
            std::fprintf(stderr, "the built-in category table is refused: %s\n", read.error().c_str());
            std::abort();
        }
        return std::move(*read);
    }();
    return table;
}

// The pointer goes into the table's own vector and lives only as long as that table; an unknown
// number gives null.
const Category* CategoryTable::find(int number) const {
    for (const Category& c : categories_)
        if (c.number == number) return &c;
    return nullptr;
}

const std::vector<SampleStep>& CategoryTable::sample(const std::string& kind) const {
    // The static empty list gives an unknown kind something to refer to after the call returns.
    static const std::vector<SampleStep> none;
    const auto it = samples_.find(kind);
    return it == samples_.end() ? none : it->second;
}

const Category* CategoryTable::backgrounds() const {
    for (const Category& c : categories_)
        if (c.layer == Category::Layer::Backgrounds) return &c;
    return nullptr;
}

// ---------------------------------------------------------------- where a category's values live

int& Category::optionIn(GameManager& outfit) const {
    // On a GameManager that is not const, even a read adds the missing entry, with -1 for no
    // option, because the caller gets a reference to write through.
    if (option) return outfit.*option;
    return outfit.moreOptions.try_emplace(code, -1).first->second;
}

// The const overload reports the same -1 for a missing entry but leaves the map unchanged.
int Category::optionIn(const GameManager& outfit) const {
    if (option) return outfit.*option;
    const auto it = outfit.moreOptions.find(code);
    return it == outfit.moreOptions.end() ? -1 : it->second;
}

std::string& Category::colourIn(GameManager& outfit) const {
    if (colour) return outfit.*colour;
    return outfit.moreColours.try_emplace(colourCode, GameManager::kUntinted).first->second;
}

// Returns a copy, since the untinted fallback is a temporary that a reference would outlive.
std::string Category::colourIn(const GameManager& outfit) const {
    if (colour) return outfit.*colour;
    const auto it = outfit.moreColours.find(colourCode);
    return it == outfit.moreColours.end() ? std::string(GameManager::kUntinted) : it->second;
}

namespace {

// Skips empty slots and objects without a CategoryLayer. The first layer with the number wins if
// two carry it.
const CategoryLayer* addedLayer(const GameManager& outfit, int category) {
    for (engine::GameObject* layer : outfit.moreLayers)
        if (const auto* added = layer ? layer->getComponent<CategoryLayer>() : nullptr; added && added->category == category)
            return added;
    return nullptr;
}

}  // namespace

// Null has several causes: a category of another layer kind, a GameManager field that is not set,
// or no added layer with this number.
engine::GameObject* Category::layerIn(const GameManager& outfit) const {
    if (layer != Layer::Picture && layer != Layer::Switched) return nullptr;
    if (layerObject) return outfit.*layerObject;
    const CategoryLayer* added = addedLayer(outfit, number);
    return added ? &added->gameObject() : nullptr;
}

const std::vector<engine::Sprite>& Category::picturesIn(const GameManager& outfit) const {
    static const std::vector<engine::Sprite> none;
    // A Switched layer has no picture list, because its pictures are the group's children;
    // optionCount counts those instead.
    if (layer != Layer::Picture) return none;
    if (layerPictures) return outfit.*layerPictures;
    const CategoryLayer* added = addedLayer(outfit, number);
    // Both branches are const lvalues of one type, so this refers to the layer's own list without
    // a copy. The reference must not be kept longer than the layer.
    return added ? added->pictures : none;
}

int Category::optionCount(const GameManager& outfit) const {
    switch (layer) {
    case Layer::Picture: return static_cast<int>(picturesIn(outfit).size());
    // The member pointer needs no null test here: readLayer sets Layer::Backgrounds only after
    // "objects" has been bound.
    case Layer::Backgrounds: return static_cast<int>((outfit.*backgrounds).size());
    case Layer::Switched: {
        const engine::GameObject* group = layerIn(outfit);
        return group ? static_cast<int>(group->childCount()) : 0;
    }
    case Layer::None: return 0;
    }
    return 0;
}

const std::vector<engine::ObjectRef>* Category::overlaysIn(const CanvasController& controller) const {
    if (!lock) return nullptr;
    // The controller's declared array takes precedence, and is returned even when it is empty.
    // Only a lock without one leads to the search through the added panels.
    if (lock->overlays) return &(controller.*lock->overlays);
    for (engine::GameObject* panel : controller.moreUnlockPanels)
        if (const auto* added = panel ? panel->getComponent<UnlockPanel>() : nullptr; added && added->category == number)
            return &added->overlays;
    return nullptr;
}
