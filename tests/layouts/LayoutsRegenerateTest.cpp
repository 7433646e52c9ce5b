/*
 * Runs the Python layout generator as a shell command, lets it write into a temporary folder, and
 * inspects the JSON files that come out. The first test compares them byte for byte with the
 * checked-in layouts, in both directions. The second feeds the generator an edited category table
 * and walks the resulting object tree with small lookup helpers. Those helpers return pointers
 * into the parsed document, so the document has to outlive them, and null means not found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/AddedCategory.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The layouts of a folder: file name to content.
std::map<std::string, std::string> layoutsIn(const std::string& folder) {
    std::map<std::string, std::string> out;
    // Looks at this folder only, not at subfolders, and throws if the folder does not exist.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            out[entry.path().filename().string()] = testsupport::readFile(entry.path().string());
    return out;
}

// The first line where two texts differ, for the failure message.
std::string firstDifference(const std::string& made, const std::string& checkedIn) {
    std::istringstream a(made), b(checkedIn);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Both texts ran out with no line differing. As getline drops the newline, "a" and "a\n"
        // end up here: they differ only in the final line break.
        if (!moreA && !moreB) return "same lines, different bytes";
        // Comparing the text alone would miss an extra blank line at the end: the exhausted side
        // and the blank line both read as empty, and only moreA != moreB tells them apart.
        if (lineA != lineB || moreA != moreB)
            return "line " + std::to_string(line) + ": generator writes \"" + lineA +
                   "\", checked in \"" + lineB + "\"";
    }
}

// The layouts are made by assets/tools/make_layouts.py; an edit by hand, or a generator change
// whose output was not checked in, would be lost or undone at the next run.
TEST(LayoutFiles, AreWhatTheGeneratorWrites) {
    const std::string assets = DRESSUP_ASSETS_DIR;
    testsupport::TempDir out;
    const std::string command = "python3 '" + assets + "/tools/make_layouts.py' --out '" +
                                out.path() + "'";
    // A non-zero exit status stops the test here, so a failed run is not reported as a list of
    // differing layouts.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto made = layoutsIn(out.path());
    const auto checkedIn = layoutsIn(assets + "/layouts");
    ASSERT_FALSE(made.empty()) << "the generator wrote no layout";
    for (const auto& [name, content] : made) {
        const auto it = checkedIn.find(name);
        if (it == checkedIn.end()) {
            ADD_FAILURE() << name << " is made by the generator but not checked in";
            continue;
        }
        // Comparing inside EXPECT_TRUE keeps whole layouts out of the failure output; only the
        // first differing line is printed.
        EXPECT_TRUE(content == it->second)
            << "assets/layouts/" << name << " differs from the generator's output, "
            << firstDifference(content, it->second)
            << " (run python3 assets/tools/make_layouts.py)";
    }
    // The opposite direction: together with the loop above, both folders must hold exactly the
    // same file names.
    for (const auto& [name, content] : checkedIn)
        EXPECT_TRUE(made.contains(name)) << "assets/layouts/" << name << " has no generator";
}

using json = nlohmann::json;

// The component of a type on the object, or null.
const json* componentOf(const json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end()) return nullptr;
    for (const json& c : *components)
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The object at a slash-separated path from the layout's roots, or null.
const json* objectAt(const json& layout, const std::string& path) {
    // Stands in for the children of an object that has none, so a path that goes on below a leaf
    // finds nothing and gives null. It is static because level keeps a pointer to it.
    static const json none = json::array();
    const json* level = &layout.at("objects");
    const json* found = nullptr;
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        // Cleared for each name; otherwise a missing child would return its parent. Among siblings
        // of the same name the last one wins.
        found = nullptr;
        for (const json& o : *level)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        const auto children = found->find("children");
        level = children == found->end() ? &none : &*children;
    }
    return found;
}

bool bindsTo(const json& button, const std::string& method, const json& argument) {
    // A binding without "arg" reads as null, so passing json() as the argument matches a method
    // bound with no argument.
    for (const json& b : button.value("onClick", json::array()))
        if (b.value("method", "") == method && b.value("arg", json()) == argument) return true;
    return false;
}

// A category added by a row of the table alone gets, in the generated layout, its button (its
// number as its index, after the play button at 15), its bars, its icon and its place among the
// buttons a new game of each kind shows.
TEST(LayoutFiles, ACategoryAddedToTheTableGetsItsButtonAndBars) {
    const std::string assets = DRESSUP_ASSETS_DIR;
    json table = json::parse(testsupport::readFile(assets + "/data/categories.json"));
    // Taken before the new row is added, while the number is still free.
    const int capes = testsupport::nextFreeCategoryNumber(table);
    const int play = table["playButton"].get<int>();
    table["categories"].push_back({{"number", capes}, {"name", "capes"}, {"code", "CAPE"}, {"colourCode", "CAPEC"},
                                   {"buttons", {{"girl", true}, {"boy", false}}}});
    table["recordOrder"].push_back(capes);
    const std::string capesButton = "Canvas/ManuPanel/Cat" + std::to_string(capes);
    const std::string playButton = "Canvas/ManuPanel/Cat" + std::to_string(play);
    testsupport::TempDir out;
    const std::string tablePath = out.path() + "/categories.json";
    // The temporary stream is closed at the end of this statement, so the whole table is on disk
    // before the generator starts.
    std::ofstream(tablePath) << table.dump();
    // The variable is set for this one command only, and the checked-in table stays untouched.
    const std::string command = "DRESSUP_CATEGORIES='" + tablePath + "' python3 '" + assets +
                                "/tools/make_layouts.py' --out '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const json layout = json::parse(testsupport::readFile(out.path() + "/Main.json"));
    const json* canvas = objectAt(layout, "Canvas");
    ASSERT_NE(canvas, nullptr);
    const json* controller = componentOf(*canvas, "CanvasController");
    ASSERT_NE(controller, nullptr);
    const json& buttons = controller->at("UIButtons");
    // The lists are indexed by category number, so they need one slot more than the highest:
    // number 16 would need 17.
    const std::size_t slots = capes + 1;
    ASSERT_EQ(buttons.size(), slots);
    EXPECT_EQ(buttons[play].get<std::string>(), playButton);
    EXPECT_EQ(buttons[capes].get<std::string>(), capesButton);
    ASSERT_EQ(controller->at("ShowBar").size(), slots);
    ASSERT_EQ(controller->at("ShowBar1").size(), slots);
    EXPECT_EQ(controller->at("ShowBar")[capes].get<std::string>(), "Canvas/ManuPanel/GirlBar" + std::to_string(capes));

    const json* cape = objectAt(layout, capesButton);
    const json* playing = objectAt(layout, playButton);
    ASSERT_NE(cape, nullptr);
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(bindsTo(*componentOf(*cape, "Button"), "SelectedButton", capes));
    EXPECT_TRUE(bindsTo(*componentOf(*playing, "Button"), "playGame", json()));
    const json* capeTiles = objectAt(layout, "Canvas/ManuPanel/GirlBar" + std::to_string(capes));
    ASSERT_NE(capeTiles, nullptr);
    EXPECT_FALSE(capeTiles->value("children", json::array()).empty()) << "the girl's bar of capes has its tiles";

    // A new girl shows the capes button, a new boy hides it.
    const json* newGirl = objectAt(layout, "Canvas/MainPanel/NewGirl");
    const json* newBoy = objectAt(layout, "Canvas/MainPanel/NewBoy");
    ASSERT_NE(newGirl, nullptr);
    ASSERT_NE(newBoy, nullptr);
    auto shows = [&](const json& button, bool on) {
        // The first SetActive binding on the capes button decides. With no such binding the result
        // is false for either value of on, so the boy's button must switch it off explicitly.
        for (const json& b : componentOf(button, "Button")->at("onClick"))
            if (b.value("target", "") == capesButton && b.value("method", "") == "SetActive")
                return b.value("arg", json()) == json(on);
        return false;
    };
    EXPECT_TRUE(shows(*newGirl, true));
    EXPECT_TRUE(shows(*newBoy, false));
}

}  // namespace
