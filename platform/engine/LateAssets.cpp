#include "platform/engine/LateAssets.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

LateAssets::LateAssets(const std::string& assetsDir) : dir_(assetsDir) {
    std::ifstream list(dir_ + "/" + kListFile);
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) coming_.insert(line);
}

bool LateAssets::onItsWay(const std::string& path) {
    const auto it = coming_.find(path);
    if (it == coming_.end()) return false;
    // The download writes each file whole, at once, on this thread: once it exists it is all there.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir_ + "/" + path, ec)) return true;
    arrived_.insert(*it);
    coming_.erase(it);
    return false;
}

}  // namespace engine
