#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace enginetest {

// A throw-away assets folder with layouts/, pictures/ and sounds/.
class TempAssets : public testsupport::TempDir {
public:
    TempAssets() {
        for (const char* sub : {"layouts", "pictures", "sounds"}) std::filesystem::create_directories(*this / sub);
    }
    const std::string& dir() const { return path(); }
    void layout(const std::string& scene, const std::string& json) const {
        write("layouts/" + scene + ".json", json);
    }
};

}  // namespace enginetest
