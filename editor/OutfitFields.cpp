/*
 * Turns the field names a category table gives into member pointers of GameManager, looked up by
 * name and type in the engine's description of that class. The option, colour and skin accessors
 * go through such a pointer when there is one and otherwise through an entry of moreOptions or
 * moreColours, so callers need not know which. Layers and pictures work alike, with the added
 * layer of the same category number as the fallback, while backgrounds have no fallback. A lookup
 * that fails gives the same null as an unnamed field; only checkOutfitFields tells the two apart.
 */
#include "editor/OutfitFields.h"

#include "editor/CategoryLayer.h"
#include "editor/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeBuilder.h"

namespace {

const engine::TypeInfo& outfitType() {
    // Built on the first call and kept, so the many lookups by name share one description instead
    // of describing the class each time.
    static const engine::TypeInfo info = engine::TypeBuilder<GameManager>::described();
    return info;
}

template <class F>
F GameManager::*bound(const std::string& name) {
    return name.empty() ? nullptr : engine::declaredMember<F, GameManager>(outfitType(), name);
}

// A name the table gives that GameManager declares with another type, or not at all.
template <class F>
engine::Status checkBound(const std::string& name, const char* kind, const std::string& where) {
    // An empty name passes: the category then keeps its value outside the declared fields.
    if (name.empty() || bound<F>(name)) return {};
    return engine::fail(where + ": GameManager declares no field \"" + name + "\" of the kind \"" + kind +
                        "\" needs");
}

engine::Status checkCategory(const Category& c) {
    const std::string where = "category " + std::to_string(c.number);
    // All the checks run before the loop begins, since they are elements of the list; the loop
    // then returns the first failure in list order.
    for (engine::Status s : {checkBound<int>(c.option, "option", where), checkBound<std::string>(c.colour, "colour", where),
                             checkBound<engine::ObjectRef>(c.layerObject, "object", where),
                             checkBound<std::vector<engine::Sprite>>(c.layerPictures, "pictures", where),
                             checkBound<std::vector<engine::ObjectRef>>(c.backgrounds, "objects", where)})
        if (!s) return s;
    return {};
}

// Layers are matched by category number, the first match winning; null entries and objects without
// a CategoryLayer are passed over.
const CategoryLayer* addedLayer(const GameManager& outfit, int category) {
    for (engine::GameObject* layer : outfit.moreLayers)
        if (const auto* added = layer ? layer->getComponent<CategoryLayer>() : nullptr; added && added->category == category)
            return added;
    return nullptr;
}

}  // namespace

int GameManager::*optionField(const Category& c) { return bound<int>(c.option); }
std::string GameManager::*colourField(const Category& c) { return bound<std::string>(c.colour); }
std::string GameManager::*skinField(const CategoryTable& table) { return bound<std::string>(table.skin()); }

int& optionIn(const Category& c, GameManager& outfit) {
    if (auto field = optionField(c)) return outfit.*field;
    // The caller gets a reference to write through, so a missing entry is created with -1, nothing
    // chosen; an entry already there keeps its value, as try_emplace does not overwrite.
    return outfit.moreOptions.try_emplace(c.code, -1).first->second;
}

int optionIn(const Category& c, const GameManager& outfit) {
    if (auto field = optionField(c)) return outfit.*field;
    // A const outfit cannot gain an entry, so a missing code is answered with the value the
    // writing overload would have inserted.
    const auto it = outfit.moreOptions.find(c.code);
    return it == outfit.moreOptions.end() ? -1 : it->second;
}

std::string& colourIn(const Category& c, GameManager& outfit) {
    if (auto field = colourField(c)) return outfit.*field;
    return outfit.moreColours.try_emplace(c.colourCode, GameManager::kUntinted).first->second;
}

std::string colourIn(const Category& c, const GameManager& outfit) {
    if (auto field = colourField(c)) return outfit.*field;
    const auto it = outfit.moreColours.find(c.colourCode);
    return it == outfit.moreColours.end() ? std::string(GameManager::kUntinted) : it->second;
}

std::string& skinIn(const CategoryTable& table, GameManager& outfit) {
    if (auto field = skinField(table)) return outfit.*field;
    return outfit.moreColours.try_emplace(table.skinCode(), GameManager::kDefaultSkin).first->second;
}

engine::GameObject* layerIn(const Category& c, const GameManager& outfit) {
    if (c.layer != Category::Layer::Picture && c.layer != Category::Layer::Switched) return nullptr;
    if (auto field = bound<engine::ObjectRef>(c.layerObject)) return outfit.*field;
    const CategoryLayer* added = addedLayer(outfit, c.number);
    return added ? &added->gameObject() : nullptr;
}

const std::vector<engine::Sprite>& picturesIn(const Category& c, const GameManager& outfit) {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<engine::Sprite> none;
    if (c.layer != Category::Layer::Picture) return none;
    if (auto field = bound<std::vector<engine::Sprite>>(c.layerPictures)) return outfit.*field;
    const CategoryLayer* added = addedLayer(outfit, c.number);
    return added ? added->pictures : none;
}

const std::vector<engine::ObjectRef>& backgroundsIn(const Category& c, const GameManager& outfit) {
    static const std::vector<engine::ObjectRef> none;
    auto field = c.layer == Category::Layer::Backgrounds ? bound<std::vector<engine::ObjectRef>>(c.backgrounds) : nullptr;
    return field ? outfit.*field : none;
}

int optionCount(const Category& c, const GameManager& outfit) {
    switch (c.layer) {
    case Category::Layer::Picture: return static_cast<int>(picturesIn(c, outfit).size());
    case Category::Layer::Backgrounds: return static_cast<int>(backgroundsIn(c, outfit).size());
    case Category::Layer::Switched: {
        // A Switched layer's options are its children, so a group with four children offers
        // options 0 to 3.
        const engine::GameObject* group = layerIn(c, outfit);
        return group ? static_cast<int>(group->childCount()) : 0;
    }
    case Category::Layer::None: return 0;
    }
    return 0;
}

engine::Status checkOutfitFields(const CategoryTable& table) {
    for (const Category& c : table.categories())
        if (engine::Status s = checkCategory(c); !s) return s;
    if (!skinField(table)) return engine::fail("the skin: GameManager declares no field \"" + table.skin() +
                                               "\" of the kind \"colour\" needs");
    return {};
}
