#pragma once

#include <string>
#include <unordered_set>

namespace engine {

// The asset files that a build delivers after the game has started (the browser's second data
// download, which follows the first frame), each listed by its path under the assets folder
// ("pictures/tiles/hair1.png"), one a line, in the file `<assets>/late-assets.txt`. Until its
// file is there, a listed asset is on its way, not missing: a layout may name it, and a picture
// of it draws nothing yet, with no failure logged or remembered. Without the list (the
// desktop's assets) nothing is on its way. Main thread only.
class LateAssets {
public:
    static constexpr const char* kListFile = "late-assets.txt";

    explicit LateAssets(const std::string& assetsDir);

    // Whether `path` is listed (arrived or not).
    bool listed(const std::string& path) const { return coming_.count(path) != 0 || arrived_.count(path) != 0; }
    // Whether `path` is listed and its file is not there yet.
    bool onItsWay(const std::string& path);
    // How many listed files have not come yet, as far as onItsWay has seen.
    std::size_t awaited() const { return coming_.size(); }

private:
    std::string dir_;
    std::unordered_set<std::string> coming_;
    std::unordered_set<std::string> arrived_;
};

}  // namespace engine
