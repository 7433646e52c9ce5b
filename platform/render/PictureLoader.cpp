/*
 * Runs picture work on one worker and hands results back through deliveries. A load returns its
 * request at once; the job decodes on the worker, and the delivery it returns fills in the request
 * on the main thread, so game code reads the request without a lock. Thumbnail making and removal
 * go through the same queue, which keeps them in order with the loads. Jobs use the storage and
 * the thumbnails through this object, so the worker is declared last and therefore destroyed
 * first.
 */
#include "platform/render/PictureLoader.h"

#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/FreedMemory.h"
#include "platform/render/PictureScale.h"
#include "platform/render/Png.h"
#include "platform/storage/Storage.h"

namespace render {

namespace {

// The decoded pixels, shared by the load and whoever draws them.
engine::Result<std::shared_ptr<engine::Texture>> shared(engine::Result<engine::Texture> decoded) {
    if (!decoded) return engine::fail(decoded.error());
    return std::make_shared<engine::Texture>(std::move(*decoded));
}

}  // namespace

PictureLoader::PictureLoader(engine::Engine& engine, const platform::Storage& storage)
    : engine_(engine), storage_(storage), thumbnails_(storage), worker_("picture-loader", engine) {
    engine_.provide<PictureLoader>(this);
    if (!thumbnails_.notice().empty()) engine_.log().write("thumbnails: " + thumbnails_.notice());
    // A failed setup is only logged; the loader still starts.
    if (const engine::Status& setup = thumbnails_.folder().setup(); !setup)
        engine_.log().write("thumbnails: " + setup.error() + "; the gallery makes them anew each time");
}

PictureLoader::~PictureLoader() {
    // Withdraws the service only if it is still this loader, so that another one provided since
    // stays in place.
    if (engine_.service<PictureLoader>() == this) engine_.provide<PictureLoader>(nullptr);
}

std::shared_ptr<const PictureLoad> PictureLoader::load(std::string name, int maxWidth, int maxHeight) {
    // The name is copied into both arguments: their evaluation order is not fixed, so moving it
    // into one could leave the other empty.
    return run(name, [this, name, maxWidth, maxHeight]() -> engine::Result<engine::Texture> {
        const engine::Result<std::string> bytes = storage_.read(name);
        if (!bytes) return engine::fail(bytes.error());
        engine::Texture decoded;
        if (const engine::Status read = decodePng(*bytes, decoded); !read) return engine::fail(read.error());
        // The full-size pixels live only until this job ends; the request gets the shrunk ones.
        return shrinkToFit(decoded, maxWidth, maxHeight);
    });
}

std::shared_ptr<const PictureLoad> PictureLoader::loadThumbnail(std::string name, PictureBox box) {
    // The tile keeps only what it shows of the thumbnail.
    return run(name, [this, name, box]() -> engine::Result<engine::Texture> {
        engine::Result<engine::Texture> thumbnail = thumbnails_.load(name, box);
        if (!thumbnail) return thumbnail;
        return cutToShape(*thumbnail, box);
    });
}

std::shared_ptr<const PictureLoad> PictureLoader::run(std::string name, Decode decode) {
    // Job and delivery share ownership of the request, so a caller may drop its pointer before the
    // load ends.
    auto request = std::make_shared<PictureLoad>();
    request->name_ = std::move(name);
    const bool posted = worker_.post([request, decode = std::move(decode)] {
        engine::Result<std::shared_ptr<engine::Texture>> outcome = shared(decode());
        // Both fields are set in the delivery, not in the job, so the main thread never sees one
        // without the other.
        return [request, outcome = std::move(outcome)]() mutable {
            request->done_ = true;
            request->outcome_ = std::move(outcome);
        };
    });
    // With no job there will be no delivery, so the request is failed here; otherwise a caller
    // polling done() would wait for good.
    if (!posted) {
        request->done_ = true;
        request->outcome_ = engine::fail("the picture loader has stopped");
    }
    return request;
}

void PictureLoader::makeThumbnail(std::string name, PictureBox box) {
    worker_.post([this, name = std::move(name), box]() -> engine::SerialWorker::Delivery {
        const engine::Result<engine::Texture> made = thumbnails_.make(name, box);
        // An empty delivery means there is nothing to do on the main thread. A failure is logged
        // from a delivery, which keeps the log off the worker.
        if (made) return {};
        return [this, name, error = made.error()] { engine_.log().write("no thumbnail of " + name + ": " + error); };
    });
}

void PictureLoader::removeThumbnail(std::string name) {
    worker_.post([this, name = std::move(name)]() -> engine::SerialWorker::Delivery {
        const engine::Status removed = thumbnails_.remove(name);
        if (removed) return {};
        return [this, name, error = removed.error()] {
            engine_.log().write("cannot remove the thumbnail of " + name + ": " + error);
        };
    });
}

void PictureLoader::returnFreedMemoryAfterLoads() {
    worker_.post([]() -> engine::SerialWorker::Delivery {
        engine::returnFreedMemory();
        return {};
    });
}

void PictureLoader::finish(const PictureLoad& load) {
    if (load.done()) return;
    // Waits for every job posted so far, not just this one. The results must then be delivered
    // here, since the request is still not done when the worker falls idle; other finished loads
    // may be filled in too.
    worker_.waitIdle();
    worker_.deliverResults();
}

void PictureLoader::waitIdle() { worker_.waitIdle(); }

void PictureLoader::runInTurn(std::function<void()> job) {
    worker_.post([job = std::move(job)]() -> engine::SerialWorker::Delivery {
        job();
        return {};
    });
}

}  // namespace render
