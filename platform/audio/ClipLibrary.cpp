#include "platform/audio/ClipLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace audio {

void ClipLibrary::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

namespace {

// SDL_mixer's decoders share state between loads: one load at a time, whichever thread.
std::mutex& mixerLoads() {
    static std::mutex loads;
    return loads;
}

}  // namespace

ClipLibrary::ClipLibrary(std::string soundsDir) : soundsDir_(std::move(soundsDir)), worker_("sound-decode") {}

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;  // the clips still queued are skipped
    }
    // The mixer's errors are kept per thread by SDL, which frees them only for its own threads.
    worker_.post([] {
        SDL_TLSCleanup();
        return engine::SerialWorker::Delivery();
    });
    worker_.stop();
    entries_.clear();  // frees the samples while the mixer is still open
}

void ClipLibrary::decodeAhead() {
    if (decodingAhead_) return;
    decodingAhead_ = true;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder(soundsDir_);
    // A folder that cannot be listed queues nothing: each clip is then loaded, or reported,
    // when it is first asked for.
    std::vector<std::pair<std::uintmax_t, std::string>> found;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;  // an entry that cannot be read is passed over
        if (!it->is_regular_file(entryError)) continue;
        const std::uintmax_t size = it->file_size(entryError);
        if (!entryError) found.emplace_back(size, it->path().lexically_relative(folder).generic_string());
    }
    // The largest first: the tunes, which cost most to decode and one of which plays at start.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    {
        std::lock_guard lock(mutex_);
        for (const auto& clip : found) entries_.try_emplace(clip.second);
    }
    for (const auto& clip : found)
        worker_.post([this, name = clip.second] {
            decodeQueued(name);
            return engine::SerialWorker::Delivery();
        });
}

void ClipLibrary::decodeQueued(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(name);
        if (closing_ || found == entries_.end() || found->second.state != State::Queued) return;
        found->second.state = State::Decoding;
    }
    Clip clip = decode(name);
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[name];
        entry.clip = std::move(clip);
        entry.state = State::Decoded;
    }
    decoded_.notify_all();
}

ClipLibrary::Clip ClipLibrary::take(const std::string& name) {
    std::unique_lock lock(mutex_);
    auto found = entries_.find(name);
    if (found == entries_.end() || found->second.state == State::Queued) {
        // Not reached yet (or no file of the folder at start): decoded here, and the thread
        // skips it.
        if (found != entries_.end()) entries_.erase(found);
        ++decodedByCaller_;
        lock.unlock();
        return decode(name);
    }
    decoded_.wait(lock, [&] { return found->second.state == State::Decoded; });
    Clip clip = std::move(found->second.clip);
    entries_.erase(found);
    return clip;
}

void ClipLibrary::waitDecodedAhead() { worker_.waitIdle(); }

std::size_t ClipLibrary::decodedByCaller() const {
    std::lock_guard lock(mutex_);
    return decodedByCaller_;
}

// The file is read whole first and decoded from memory: the decoder's many small reads would
// each be a file call, which in the browser build the main thread serves.
ClipLibrary::Clip ClipLibrary::decode(const std::string& name) const {
    const std::string file = soundsDir_ + "/" + name;
    Clip clip;
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        clip.error = SDL_GetError();
        return clip;
    }
    std::size_t size = 0;
    void* bytes = SDL_LoadFile_RW(in, &size, 1);
    if (!bytes) {
        clip.error = SDL_GetError();
        return clip;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        SDL_free(bytes);
        clip.error = "too large for a sound";
        return clip;
    }
    {
        std::lock_guard lock(mixerLoads());
        clip.chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1));
        if (!clip.chunk) clip.error = Mix_GetError();
    }
    SDL_free(bytes);
    return clip;
}

}  // namespace audio
