#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/prefs/PrefsBatch.h"

namespace platform {

// The outcome of a commit of its own (Prefs::commit). It is filled in on the main thread, in
// the Prefs::endFrame() after the commit finished, never while game code runs.
class PrefsCommit {
public:
    bool done() const { return done_; }
    bool succeeded() const { return done_ && outcome_.ok(); }
    // Why it failed; empty while it runs and when it succeeded.
    const std::string& error() const { return outcome_.error(); }

private:
    friend class SqlitePrefs;
    bool done_ = false;
    engine::Status outcome_;
};

// The game's persistent key-value store. Keys are arbitrary strings (they may come from names
// a player typed); values are 32-bit integers or strings.
//
// Every write takes effect at once for every later read in the same process. A key holds one
// kind of value at a time and may change kind with a later write. Reading a key with the
// getter of the other kind gives that getter's default, exactly as if the key were missing:
// a stored string is never parsed as a number, and a stored number never reads as text.
//
// Used from the main thread only.
class Prefs {
public:
    virtual ~Prefs() = default;

    virtual int getInt(const std::string& key, int def = 0) = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    // Every key that starts with `prefix`, in no particular order. What a stored counter claims
    // is never needed to find the keys there are.
    virtual std::vector<std::string> keysStartingWith(std::string_view prefix) = 0;
    // The numbers N, ascending, for which the key `stem` followed by N in plain decimal is stored
    // ("GirlPath12"; "GirlPath012" holds no number), N from 0 to INT_MAX; `stem` ends in no digit.
    // The store keeps them as keys change, so the answer costs what it holds however many other
    // keys there are.
    virtual std::vector<int> numbersAfter(std::string_view stem) = 0;
    // The highest of them that is at most `atMost`; nothing when there is none.
    virtual std::optional<int> highestNumberAfter(std::string_view stem, int atMost) = 0;

    // Whether changes reach the disk this session, or why not: the store could only be read
    // (or not even that) and changes live in memory only.
    virtual const engine::Status& writability() const = 0;
    bool writable() const { return writability().ok(); }

    // Saves `changes` in one commit of their own, for work whose success the player is told
    // about (a saved character): unlike the writes above, they reach memory only once they are
    // on disk, and a commit that fails changes nothing, in memory or on disk. The changes of
    // earlier frames go first. `afterCommit` runs on the store's I/O thread right after a
    // successful commit, before the result is reported (a file to put in place that the
    // committed values name); `onDone` runs on the main thread once the result is in.
    using AfterCommit = std::function<void()>;
    using OnDone = std::function<void(const PrefsCommit&)>;
    virtual std::shared_ptr<const PrefsCommit> commit(PrefsBatch changes, AfterCommit afterCommit = {},
                                                      OnDone onDone = {}) = 0;

    // Called by the game loop once at the end of every frame: hands the writes and deletes of
    // this frame on to be saved together, so that they reach the disk all or none, and reports
    // the commits that finished. A frame that wrote nothing costs nothing.
    virtual void endFrame() = 0;

    // Hands on the current frame's writes, then blocks until everything handed on has been
    // saved (or has failed and been reported), and reports finished commits. Called at exit and
    // by tests.
    virtual void flush() = 0;
};

}  // namespace platform
