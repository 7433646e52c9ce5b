#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// The category table of the tree, assets/data/categories.json, as a document to extend.
nlohmann::json gameCategoryDocument();

// The number a category added to the table takes, as assets/tools/README.md says: the one after
// the table's last, and never the play button's entry of the category buttons nor one below it.
int nextFreeCategoryNumber(const nlohmann::json& document);

// Adds capes to the document the way assets/tools/README.md says: the next free number, a
// colour, a layer of the girl's on top of her others, the last tile locked, a button for the
// girl, and no field of their own anywhere. Returns their row, for a test to change.
nlohmann::json& addCapes(nlohmann::json& document);

// The capes' number in a document they were added to.
int capesNumber(const nlohmann::json& document);

}  // namespace testsupport
