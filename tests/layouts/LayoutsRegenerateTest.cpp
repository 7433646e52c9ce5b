#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The layouts of a folder: file name to content.
std::map<std::string, std::string> layoutsIn(const std::string& folder) {
    std::map<std::string, std::string> out;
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
        if (!moreA && !moreB) return "same lines, different bytes";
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
        EXPECT_TRUE(content == it->second)
            << "assets/layouts/" << name << " differs from the generator's output, "
            << firstDifference(content, it->second)
            << " (run python3 assets/tools/make_layouts.py)";
    }
    for (const auto& [name, content] : checkedIn)
        EXPECT_TRUE(made.contains(name)) << "assets/layouts/" << name << " has no generator";
}

}  // namespace
