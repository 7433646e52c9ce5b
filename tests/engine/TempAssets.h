#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

// A throw-away assets folder with layouts/, pictures/ and sounds/.
class TempAssets {
public:
    TempAssets() {
        char tmpl[] = "/tmp/dressup-assets-XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::create_directories(dir_ + "/layouts");
        std::filesystem::create_directories(dir_ + "/pictures");
        std::filesystem::create_directories(dir_ + "/sounds");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_ + "/" + relative) << text;
    }
    void layout(const std::string& scene, const std::string& json) const {
        write("layouts/" + scene + ".json", json);
    }

private:
    std::string dir_;
};

}  // namespace enginetest
