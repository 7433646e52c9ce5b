/*
 * Finds the number of the worn option on each update and moves the mark onto the bar's tile of
 * that number. follow() asks worn(), which picks one of three sources, and then looks the tile up
 * by name under the bar. Nothing is cached between updates.
 */
#include "editor/ChoiceMark.h"

#include <algorithm>
#include <charconv>

#include "editor/GameManager.h"
#include "editor/OutfitFields.h"
#include "platform/engine/Engine.h"

void ChoiceMark::describe(engine::TypeBuilder<ChoiceMark>& t) {
    t.field("mark", &ChoiceMark::mark)
        .field("bar", &ChoiceMark::bar)
        .field("tilePrefix", &ChoiceMark::tilePrefix)
        .field("field", &ChoiceMark::field)
        .field("choices", &ChoiceMark::choices)
        .field("layer", &ChoiceMark::layer)
        .field("category", &ChoiceMark::category)
        .field("markScale", &ChoiceMark::markScale)
        .method("follow", &ChoiceMark::follow);
}

// The order sets precedence: a layer overrides a category, and a category overrides the field.
std::optional<int> ChoiceMark::worn() const {
    if (layer) return wornByLayer();
    return category >= 0 ? wornByCategory() : wornByField();
}

const GameManager* ChoiceMark::editor() const {
    const engine::GameObject* holder = engine().findWithTag("GameManager");
    return holder ? holder->getComponent<GameManager>() : nullptr;
}

std::optional<int> ChoiceMark::wornByField() const {
    const GameManager* outfit = editor();
    const engine::FieldInfo* info = outfit ? outfit->type().field(field) : nullptr;
    if (!info || !info->toText) return std::nullopt;
    const std::string value = info->toText(outfit);
    // With choices the result is a position, not the value: for {"a", "b", "c"} a field holding
    // "b" gives 1.
    if (!choices.empty()) {
        const auto at = std::find(choices.begin(), choices.end(), value);
        if (at == choices.end()) return std::nullopt;
        return static_cast<int>(at - choices.begin());
    }
    int option = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), option);
    // The whole text must be a number of at least 0: "12" gives 12, while "12a", "-1" and an empty
    // text give none.
    if (error != std::errc{} || end != value.data() + value.size() || option < 0) return std::nullopt;
    return option;
}

std::optional<int> ChoiceMark::wornByCategory() const {
    const GameManager* outfit = editor();
    const Category* c = outfit ? outfit->categories().find(category) : nullptr;
    const int option = c ? optionIn(*c, *outfit) : -1;
    if (option < 0) return std::nullopt;
    return option;
}

std::optional<int> ChoiceMark::wornByLayer() const {
    if (!layer->activeSelf()) return std::nullopt;
    // The first active child counts, and its index is the option number, so the order of the
    // children matters.
    for (std::size_t i = 0; i < layer->childCount(); ++i)
        if (layer->child(i)->activeSelf()) return static_cast<int>(i);
    return std::nullopt;
}

void ChoiceMark::follow() {
    if (!mark || !bar) return;
    const std::optional<int> n = worn();
    engine::GameObject* tile = n ? bar->find(tilePrefix + std::to_string(*n)) : nullptr;
    if (!tile) {
        // Hides the mark only while it sits inside this bar; one that is parented elsewhere is
        // left alone.
        if (mark->parent() && mark->parent()->isChildOf(*bar)) mark->setActive(false);
        return;
    }
    // Position and scale are reset only on a move to another tile, not on each update.
    if (mark->parent() != tile) {
        mark->setParent(tile, false);
        mark->localPosition = {0, 0, 0};
        mark->localScale = {markScale, markScale, markScale};
    }
    mark->setActive(true);
}
