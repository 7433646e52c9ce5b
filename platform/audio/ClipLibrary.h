#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/SerialWorker.h"

struct Mix_Chunk;

namespace audio {

// The clips of the sounds folder, decoded into the mixer's format on a thread of their own once
// decodeAhead() is called, so that the first play of a tune (8 to 14 ms of decoding each, more
// on a phone) costs its frame nothing. A clip the game asks for before the thread reached it is
// decoded by the caller at once, and one the thread is decoding is waited for: at most one
// clip's decoding, only in the first moments after start. Names that are no file of the folder
// when it is read (or are added later) are decoded when asked for.
//
// Neither SDL's hints, which decoding reads, nor SDL_mixer's decoders guard themselves against
// other threads. So one decoding runs at a time, and decodeAhead() is for the moment after SDL's
// setup (display, window, renderer), when the game no longer changes the hints.
//
// Needs an open mixer for its whole life: destroy it before the mixer closes, and before SDL's
// video is shut down. Only the main thread calls take() and decodeAhead().
class ClipLibrary {
public:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    // A clip handed over: its samples, or null with why it could not be loaded.
    struct Clip {
        ChunkPtr chunk;
        std::string error;
    };

    explicit ClipLibrary(std::string soundsDir);
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Hands over the clip `name` (a file of the sounds folder), decoding it here if the thread
    // has not started on it. The caller keeps it: a second take() of the name decodes again.
    Clip take(const std::string& name);
    // Reads the folder and starts decoding its clips, the largest first. Later calls do nothing.
    void decodeAhead();
    // Blocks until the thread has decoded every clip it found in the folder.
    void waitDecodedAhead();
    // How many clips take() had to decode on the calling thread.
    std::size_t decodedByCaller() const;

private:
    enum class State { Queued, Decoding, Decoded };
    struct Entry {
        State state = State::Queued;
        Clip clip;
    };

    void decodeQueued(const std::string& name);
    Clip decode(const std::string& name) const;

    std::string soundsDir_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<std::string, Entry> entries_;
    std::size_t decodedByCaller_ = 0;
    bool closing_ = false;
    bool decodingAhead_ = false;
    engine::SerialWorker worker_;
};

}  // namespace audio
