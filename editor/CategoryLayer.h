#pragma once

#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"

// On a layer of the girl's figure that belongs to a category added to the category table, for
// which GameManager declares no layer fields of its own: names the category and holds its option
// pictures (option N is picture N). The layer's SpriteRenderer draws the chosen one, and
// GameManager finds the layer among its `moreLayers`.
class CategoryLayer : public engine::ComponentOf<CategoryLayer> {
public:
    static constexpr const char* kTypeName = "CategoryLayer";
    static void describe(engine::TypeBuilder<CategoryLayer>& t);

    int category = -1;
    std::vector<engine::Sprite> pictures;
};
