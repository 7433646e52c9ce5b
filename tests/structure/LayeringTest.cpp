#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's folders from the bottom up: each may include those before it, never one after it,
// so no two of them include each other, directly or round a circle. model/ holds what the
// others build on (the category table, the interfaces a lower folder reaches a higher one's
// components through) and knows no component; the editor builds on the screen controller, and
// the gallery on both.
const std::vector<std::string> kGameOrder = {"model", "sound", "ads", "ui", "screen", "editor", "gallery"};
const std::set<std::string> kGameFolders(kGameOrder.begin(), kGameOrder.end());

std::size_t rankOf(const std::string& folder) {
    return static_cast<std::size_t>(std::find(kGameOrder.begin(), kGameOrder.end(), folder) - kGameOrder.begin());
}

// Why a file under `from` may not include a file under `to` (both top-level folders of the
// tree), or "" when it may. Arrows point down only: the game uses platform/, app/ uses both,
// neither platform/ nor the game reaches up, and a game folder uses only those below it.
std::string layerRule(const std::string& from, const std::string& to) {
    if (from == "platform" && kGameFolders.contains(to)) return "platform/ includes the game";
    if (from == "platform" && to == "app") return "platform/ includes app/";
    if (kGameFolders.contains(from) && to == "app") return "a game folder includes app/";
    if (kGameFolders.contains(from) && kGameFolders.contains(to) && from != to && rankOf(to) > rankOf(from))
        return to + "/ comes after " + from + "/ in the game's order (model, sound, ads, ui, screen, editor, gallery)";
    return "";
}

// The tree path an include names: relative to the including file when such a file exists
// there ("../editor/X.h" counts as editor/), else relative to the tree's root.
fs::path includedPath(const fs::path& root, const fs::path& file, const std::string& written) {
    const fs::path beside = fs::weakly_canonical(file.parent_path() / written);
    if (fs::exists(beside)) return fs::relative(beside, root);
    return fs::path(written).lexically_normal();
}

std::string topFolder(const fs::path& relative) {
    return relative.empty() ? std::string() : relative.begin()->string();
}

// The file an include directive names, or nothing for another line.
std::optional<std::string> includeOf(std::string_view line) {
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
    const char close = line.front() == '"' ? '"' : '>';
    const auto end = line.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, end - 1));
}

// Every include of a layer that breaks the rule, as "file:line: include (reason)".
std::vector<std::string> violationsUnder(const fs::path& root, const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto included = includeOf(line);
            if (!included) continue;
            const std::string reason =
                layerRule(folder, topFolder(includedPath(root, entry.path(), *included)));
            if (!reason.empty())
                out.push_back(fs::relative(entry.path(), root).string() + ":" +
                              std::to_string(number) + ": " + *included + " (" + reason + ")");
        }
    }
    return out;
}

TEST(Layering, RuleRefusesUpwardIncludesOnly) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"platform", "platform", true}, {"platform", "editor", false},
        {"platform", "screen", false},  {"platform", "gallery", false},
        {"platform", "ads", false},     {"platform", "sound", false},
        {"platform", "ui", false},      {"platform", "app", false},
        {"editor", "platform", true},   {"editor", "sound", true},
        {"ui", "app", false},           {"ads", "app", false},
        {"app", "editor", true},        {"app", "platform", true},
        {"platform", "SDL.h", true},    {"platform", "model", false},
        // The game's folders, in their order: the old circle editor, screen, gallery is refused.
        {"editor", "screen", true},     {"screen", "editor", false},
        {"gallery", "editor", true},    {"editor", "gallery", false},
        {"gallery", "screen", true},    {"screen", "gallery", false},
        {"editor", "model", true},      {"model", "editor", false},
        {"model", "sound", false},      {"model", "platform", true},
        {"ui", "sound", true},          {"sound", "ui", false},
        {"gallery", "gallery", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerRule(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layering, IncludeDirectivesAreRecognisedInEveryForm) {
    EXPECT_EQ(includeOf("#include \"editor/GameManager.h\""), "editor/GameManager.h");
    EXPECT_EQ(includeOf("  #  include <app/Game.h>  // why"), "app/Game.h");
    EXPECT_EQ(includeOf("#\tinclude\t\"ui/Spin.h\""), "ui/Spin.h");
    EXPECT_EQ(includeOf("// #include \"app/Game.h\""), std::nullopt);
    EXPECT_EQ(includeOf("#pragma once"), std::nullopt);
    EXPECT_EQ(includeOf("#include \"unterminated"), std::nullopt);
}

TEST(Layering, IncludesAreResolvedBesideTheFileFirst) {
    const fs::path root = DRESSUP_SOURCE_DIR;
    const fs::path file = root / "platform/engine/Engine.cpp";
    EXPECT_EQ(topFolder(includedPath(root, file, "../../editor/GameManager.h")), "editor");
    EXPECT_EQ(topFolder(includedPath(root, file, "Engine.h")), "platform");
    EXPECT_EQ(topFolder(includedPath(root, file, "app/Game.h")), "app");
}

TEST(Layering, NoFolderOfTheTreeIncludesALayerAboveIt) {
    const fs::path root = DRESSUP_SOURCE_DIR;
    std::vector<std::string> folders = {"platform"};
    folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder)) continue;  // a subsystem not built yet
        for (const std::string& violation : violationsUnder(root, folder))
            ADD_FAILURE() << violation;
    }
}

// A new folder of the game's sources takes its place in the order before this passes, so that
// the rule above covers it.
TEST(Layering, EveryFolderOfSourcesHasItsLayer) {
    const fs::path root = DRESSUP_SOURCE_DIR;
    const std::set<std::string> others = {"platform", "app", "tests", "bench"};
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build")) continue;
        if (others.contains(name) || kGameFolders.contains(name)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
                ADD_FAILURE() << name << "/ holds " << fs::relative(entry.path(), root).string()
                              << " but has no place in the game's order";
                break;
            }
        }
    }
}

}  // namespace
