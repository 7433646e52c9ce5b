#include "platform/prefs/SqlitePrefs.h"

#include <optional>
#include <utility>

#include "platform/prefs/PrefsLoader.h"
#include "platform/storage/Durability.h"

namespace platform {

SqlitePrefs::SqlitePrefs(std::string file, engine::Log& log) : file_(std::move(file)), log_(log) {
    engine::Result<sqlite3*> db = PrefsLoader(file_, log_).open(values_);
    for (const auto& [key, value] : values_) numbered_.add(key);
    if (db)
        writer_ = std::make_unique<PrefsWriter>(*db, file_, log_);
    else
        writability_ = engine::fail(db.error());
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
    numbered_.add(key);
    frame_.setInt(key, value);
    noteWrite(key);
}

void SqlitePrefs::setString(const std::string& key, const std::string& value) {
    // Assigning over a string already stored reuses its buffer.
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
        numbered_.add(key);
    } else {
        it->second = value;
    }
    frame_.setString(key, value);
    noteWrite(key);
}

bool SqlitePrefs::hasKey(const std::string& key) { return values_.contains(key); }

void SqlitePrefs::deleteKey(const std::string& key) {
    // Memory mirrors the disk plus what is queued, so a key missing here is missing there too.
    // A commit still running may add it back, so the deletion is queued in that case too.
    const bool held = values_.erase(key) != 0;
    if (held) numbered_.remove(key);
    if (!held && running_.empty()) return;
    frame_.erase(key);
    noteWrite(key);
}

std::vector<std::string> SqlitePrefs::keysStartingWith(std::string_view prefix) {
    // Counted first, so that the list takes one block: the growing ones of a long list, freed as
    // it grows, would leave holes in the heap that the objects made meanwhile keep open.
    std::size_t count = 0;
    for (const auto& [key, value] : values_)
        if (std::string_view(key).starts_with(prefix)) ++count;
    std::vector<std::string> keys;
    keys.reserve(count);
    for (const auto& [key, value] : values_)
        if (std::string_view(key).starts_with(prefix)) keys.push_back(key);
    return keys;
}

// A frame write after a commit's hand-over lands on disk after it, so it must win in memory too.
void SqlitePrefs::noteWrite(const std::string& key) {
    for (Running& running : running_) running.overwritten.insert(key);
}

std::shared_ptr<const PrefsCommit> SqlitePrefs::commit(PrefsBatch changes, AfterCommit afterCommit, OnDone onDone) {
    auto request = std::make_shared<PrefsCommit>();
    if (!writer_) {
        request->done_ = true;
        request->outcome_ = engine::fail("the store cannot be written: " + writability_.error());
        if (onDone) onDone(*request);
        return request;
    }
    // The frame's writes so far were made first, so they go first.
    endFrame();
    Running running;
    running.request = request;
    running.onDone = std::move(onDone);
    running.finished = std::make_shared<std::atomic<bool>>(false);
    running.outcome = std::make_shared<engine::Status>();
    running.mark = std::make_shared<std::uint64_t>(0);
    running.changes = changes;
    PrefsWriter::OwnCommit own;
    own.changes = std::move(changes);
    own.afterCommit = std::move(afterCommit);
    own.report = [finished = running.finished, outcome = running.outcome, mark = running.mark](engine::Status status) {
        *outcome = std::move(status);
        *mark = platform::durabilityMark();
        finished->store(true, std::memory_order_release);
    };
    running_.push_back(std::move(running));
    writer_->commitOwn(std::move(own));
    return request;
}

void SqlitePrefs::endFrame() {
    if (!frame_.empty()) {
        if (writer_) writer_->submit(frame_);
        else frame_.clear();
    }
    reportFinished();
}

// In hand-over order, so that a later commit's values win over an earlier one's. The values
// reach memory as soon as their commit is in the file; the commit shows as done once what it
// changed also outlasts the program (at once on a disk; in the browser once it is in IndexedDB).
void SqlitePrefs::reportFinished() {
    std::size_t ready = 0;
    for (Running& running : running_) {
        if (!running.finished->load(std::memory_order_acquire)) break;
        if (!running.applied && running.outcome->ok()) apply(running);
        running.applied = true;
        if (running.outcome->ok()) {
            const std::optional<engine::Status> durable = platform::durability(*running.mark);
            if (!durable) break;
            *running.outcome = *durable;
        }
        ++ready;
    }
    if (ready == 0) return;
    std::vector<Running> done(std::make_move_iterator(running_.begin()),
                              std::make_move_iterator(running_.begin() + static_cast<std::ptrdiff_t>(ready)));
    running_.erase(running_.begin(), running_.begin() + static_cast<std::ptrdiff_t>(ready));
    for (Running& running : done) {
        running.request->outcome_ = *running.outcome;
        running.request->done_ = true;
    }
    for (Running& running : done)
        if (running.onDone) running.onDone(*running.request);
}

void SqlitePrefs::apply(const Running& running) {
    running.changes.forEach([&](std::string_view key, std::optional<PrefsValue> value) {
        std::string name(key);
        if (running.overwritten.contains(name)) return;
        if (value) {
            numbered_.add(name);
            values_.insert_or_assign(std::move(name), std::move(*value));
        } else {
            numbered_.remove(name);
            values_.erase(name);
        }
    });
}

void SqlitePrefs::flush() {
    endFrame();
    if (writer_) writer_->waitUntilProcessed();
    reportFinished();
}

}  // namespace platform
