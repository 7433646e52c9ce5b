/*
 * Gives tests a category table with one more category than the game's, built in memory from the
 * JSON in the source tree without writing to it. A test loads the document, lets addCapes() extend
 * it, and can find the new row's number again by name.
 */
#include "tests/support/AddedCategory.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace testsupport {

using json = nlohmann::json;

json gameCategoryDocument() {
    std::ifstream in(std::string(DRESSUP_SOURCE_DIR) + "/assets/data/categories.json");
    return json::parse(in);
}

// Takes the highest number whatever the order of the rows: with the play button at 20 and rows up
// to 18, the result is 21.
int nextFreeCategoryNumber(const json& document) {
    int next = document.at("playButton").get<int>() + 1;
    for (const json& row : document.at("categories")) next = std::max(next, row.at("number").get<int>() + 1);
    return next;
}

json& addCapes(json& document) {
    // Chosen before the row is appended, since the same number goes into every order list below.
    const int number = nextFreeCategoryNumber(document);
    document["categories"].push_back({{"number", number},
                                      {"name", "capes"},
                                      {"code", "CAPE"},
                                      {"colourCode", "CAPEC"},
                                      {"layer", {{"choose", "show"}, {"reset", "hide"}}},
                                      {"lock", {{"key", "CAPElock"}, {"lockedTiles", 1}}},
                                      {"figures", {{"girl", "layers/capes"}}},
                                      {"tileRegion", "torso"},
                                      {"buttons", {{"girl", true}, {"boy", false}}}});
    document["recordOrder"].push_back(number);
    document["lockOrders"]["reset"].push_back(number);
    document["lockOrders"]["apply"].push_back(number);
    document["girlDrawOrder"].push_back(number);
    // The reference points into the categories array, so appending another row may invalidate it.
    return document["categories"].back();
}

int capesNumber(const json& document) {
    // A row without a name is passed over instead of throwing.
    for (const json& row : document.at("categories"))
        if (row.value("name", "") == "capes") return row.at("number").get<int>();
    throw std::runtime_error("the table has no capes");
}

}  // namespace testsupport
