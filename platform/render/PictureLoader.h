#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Result.h"
#include "platform/engine/SerialWorker.h"
#include "platform/render/Thumbnails.h"

namespace engine {
class Engine;
}
namespace platform {
class Storage;
}

namespace render {

// The outcome of one picture load. It is filled in on the main thread, at the start of a frame
// after the worker finished, never while game code runs.
class PictureLoad {
public:
    const std::string& name() const { return name_; }
    bool done() const { return done_; }
    // The decoded pixels once done, or why there are none; no pixels yet while it runs.
    const engine::Result<std::shared_ptr<engine::Texture>>& outcome() const { return outcome_; }
    bool succeeded() const { return done_ && outcome_.ok(); }
    // The decoded pixels once the load succeeded; null before and after a failure.
    const std::shared_ptr<engine::Texture>& texture() const {
        static const std::shared_ptr<engine::Texture> none;
        return outcome_ ? *outcome_ : none;
    }
    // Why it failed; empty while it runs and when it succeeded.
    const std::string& error() const { return outcome_.error(); }

private:
    friend class PictureLoader;
    std::string name_;
    bool done_ = false;
    engine::Result<std::shared_ptr<engine::Texture>> outcome_ = std::shared_ptr<engine::Texture>();
};

// Loads PNG pictures from the storage folder on a worker thread: reads the file, decodes it
// and shrinks it to fit the size at which it will be drawn, so that a list of many pictures
// holds small textures only and the frame never waits for a decode.
//
// Provides itself as the engine service render::PictureLoader. Destroy it before the Storage
// and the Engine; its destructor finishes the loads under way.
class PictureLoader {
public:
    PictureLoader(engine::Engine& engine, const platform::Storage& storage);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Loads the file `name` of the storage folder, shrunk to fit inside maxWidth x maxHeight
    // (0: no limit). A missing, unreadable or broken file ends the load with its error.
    std::shared_ptr<const PictureLoad> load(std::string name, int maxWidth, int maxHeight);
    // Loads the thumbnail of the picture file `name` for the box, making it from the picture
    // first when it is missing, stale or damaged (Thumbnails.h).
    std::shared_ptr<const PictureLoad> loadThumbnail(std::string name, PictureBox box);
    // Makes the thumbnail of a picture just written, in turn with the loads, so that a load
    // asked for afterwards reads it.
    void makeThumbnail(std::string name, PictureBox box);
    // Removes the thumbnail of a deleted picture once the loads asked for before are done, so
    // that none of them writes it back.
    void removeThumbnail(std::string name);
    const Thumbnails& thumbnails() const { return thumbnails_; }
    // Blocks until the load is done and fills it in at once, for a caller that cannot go on
    // without it. (A caller that asks early enough, a frame or two ahead, never waits.)
    void finish(const PictureLoad& load);
    // Once the loads asked for so far are done, the worker hands the heap they freed back to the
    // system (engine::returnFreedMemory): for the end of a run of many loads.
    void returnFreedMemoryAfterLoads();
    // Blocks until the worker has finished every load asked for so far; their results still
    // reach the game at the start of the next frame. For tools and tests.
    void waitIdle();
    // Runs `job` on the worker in turn with the loads, for tests that hold the worker busy.
    void runInTurn(std::function<void()> job);

private:
    using Decode = std::function<engine::Result<engine::Texture>()>;
    std::shared_ptr<const PictureLoad> run(std::string name, Decode decode);

    engine::Engine& engine_;
    const platform::Storage& storage_;
    Thumbnails thumbnails_;
    engine::SerialWorker worker_;
};

}  // namespace render
