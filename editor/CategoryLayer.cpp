/*
 * Makes a component's category number and picture list known by name to the type description.
 */
#include "editor/CategoryLayer.h"

void CategoryLayer::describe(engine::TypeBuilder<CategoryLayer>& t) {
    t.field("category", &CategoryLayer::category).field("pictures", &CategoryLayer::pictures);
}
