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

// The clips of the sounds folder, decoded into the mixer's format on a thread of their own as
// soon as the mixer is open, so that the first play of a tune (8 to 14 ms of decoding each,
// more on a phone) costs its frame nothing. A clip the game asks for before the thread reached
// it is decoded by the caller at once, and one the thread is decoding is waited for: at most
// one clip's decoding, only in the first moments after start. Names that are no file of the
// folder when it opens (or are added later) are decoded when asked for.
//
// Needs an open mixer for its whole life: destroy it before the mixer closes. Only the main
// thread calls take().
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

    void queueFolder();
    void decodeAhead(const std::string& name);
    Clip decode(const std::string& name) const;

    std::string soundsDir_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<std::string, Entry> entries_;
    std::size_t decodedByCaller_ = 0;
    bool closing_ = false;
    engine::SerialWorker worker_;
};

}  // namespace audio
