/*
 * Gives tests a uniquely named folder that lives as long as its TempDir object, plus helpers that
 * read and write whole files as raw bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport {

// A fresh folder per test, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The name must end in six X's, which mkdtemp
        // replaces.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/dressup-test-XXXXXX";
        // mkdtemp writes the final name into the buffer itself, so pattern is the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other is still using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file below the folder, making the folders on its way.
    void write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content; unlike TempDir::write, it does not create missing folders.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testsupport
