#include "platform/prefs/SqlitePrefs.h"

#include <utility>

#include "platform/prefs/PrefsLoader.h"

namespace platform {

SqlitePrefs::SqlitePrefs(std::string file, engine::Log& log) : file_(std::move(file)), log_(log) {
    if (sqlite3* db = PrefsLoader(file_, log_).open(values_))
        writer_ = std::make_unique<PrefsWriter>(db, file_, log_);
}

SqlitePrefs::~SqlitePrefs() {
    endFrame();
    writer_.reset();
}

int SqlitePrefs::getInt(const std::string& key, int def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : def;
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : def;
}

void SqlitePrefs::setInt(const std::string& key, int value) {
    values_.insert_or_assign(key, value);
    frame_.setInt(key, value);
}

void SqlitePrefs::setString(const std::string& key, const std::string& value) {
    // Assigning over a string already stored reuses its buffer.
    const auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(key, value);
    else it->second = value;
    frame_.setString(key, value);
}

bool SqlitePrefs::hasKey(const std::string& key) { return values_.contains(key); }

void SqlitePrefs::deleteKey(const std::string& key) {
    // Memory mirrors the disk plus what is queued, so a key missing here is missing there too.
    if (values_.erase(key) == 0) return;
    frame_.erase(key);
}

void SqlitePrefs::endFrame() {
    if (frame_.empty()) return;
    if (writer_) writer_->submit(frame_);
    else frame_.clear();
}

void SqlitePrefs::flush() {
    endFrame();
    if (writer_) writer_->waitUntilProcessed();
}

}  // namespace platform
