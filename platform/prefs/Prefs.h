#pragma once

#include <string>

namespace platform {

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

    // Called by the game loop once at the end of every frame: hands the writes and deletes of
    // this frame on to be saved together, so that they reach the disk all or none. A frame that
    // wrote nothing costs nothing.
    virtual void endFrame() = 0;

    // Hands on the current frame's writes, then blocks until everything handed on has been
    // saved (or has failed and been reported). Called at exit and by tests.
    virtual void flush() = 0;
};

}  // namespace platform
