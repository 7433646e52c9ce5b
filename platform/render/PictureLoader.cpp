#include "platform/render/PictureLoader.h"

#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/PictureScale.h"
#include "platform/render/Png.h"
#include "platform/storage/Storage.h"

namespace render {

PictureLoader::PictureLoader(engine::Engine& engine, const platform::Storage& storage)
    : engine_(engine), storage_(storage), worker_("picture-loader", engine) {
    engine_.provide<PictureLoader>(this);
}

PictureLoader::~PictureLoader() {
    if (engine_.service<PictureLoader>() == this) engine_.provide<PictureLoader>(nullptr);
}

std::shared_ptr<const PictureLoad> PictureLoader::load(std::string name, int maxWidth, int maxHeight) {
    auto request = std::make_shared<PictureLoad>();
    request->name_ = name;
    const bool posted = worker_.post([this, request, name = std::move(name), maxWidth, maxHeight] {
        std::string error;
        std::shared_ptr<engine::Texture> texture;
        if (const std::optional<std::string> bytes = storage_.read(name, &error)) {
            engine::Texture decoded;
            if (engine::Status read = decodePng(*bytes, decoded); read)
                texture = std::make_shared<engine::Texture>(shrinkToFit(decoded, maxWidth, maxHeight));
            else
                error = read.error();
        }
        return [request, texture = std::move(texture), error = std::move(error)]() mutable {
            request->done_ = true;
            request->texture_ = std::move(texture);
            if (!request->texture_) request->error_ = std::move(error);
        };
    });
    if (!posted) {
        request->done_ = true;
        request->error_ = "the picture loader has stopped";
    }
    return request;
}

void PictureLoader::finish(const PictureLoad& load) {
    if (load.done()) return;
    worker_.waitIdle();
    worker_.deliverResults();
}

void PictureLoader::waitIdle() { worker_.waitIdle(); }

}  // namespace render
