/*
 * Turns requests for pictures into files written by a worker, and reports each result back. A
 * capture call registers a request under a fresh id and queues its details; the end-of-frame hook
 * then reads the pixels and submits one job per queued capture. Pictures that already have pixels
 * skip the queue and go straight to the writer. Successes and failures alike come back through
 * deliver, which uses the id to find the request, fills it in and runs its callback.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/Renderer.h"

namespace render {

// The buffer size is four bytes per pixel, multiplied as size_t from the first factor on: 800 x
// 600 gives 1,920,000 bytes.
ScreenCapture::ScreenCapture(engine::Engine& engine, Renderer& renderer,
                             const platform::Storage& storage, PngEncodeOptions encoding)
    : engine_(engine),
      renderer_(renderer),
      buffers_(static_cast<std::size_t>(renderer.width()) * renderer.height() * 4),
      writer_(engine, storage, encoding) {
    installHooks();
}

ScreenCapture::~ScreenCapture() {
    // Withdraws the service only if it is still this object, so an instance provided later stays
    // registered.
    if (engine_.service<ScreenCapture>() == this) engine_.provide<ScreenCapture>(nullptr);
}

void ScreenCapture::installHooks() {
    // The hook captures this. hooks_ is the last member declared and so the first destroyed, while
    // the queues that takeFrame uses still exist.
    hooks_.add(engine::FramePhase::EndOfFrame, [this] { takeFrame(); });
    engine_.provide<ScreenCapture>(this);
}

// Registers the request before any work starts, so that even an immediate failure has an entry for
// deliver to find. The map shares ownership, so the request lives on until its result arrives even
// if the caller drops the returned pointer.
std::pair<std::uint64_t, std::shared_ptr<const CaptureRequest>> ScreenCapture::wait(std::string name,
                                                                                     Callback onDone) {
    auto request = std::make_shared<CaptureRequest>();
    request->name_ = std::move(name);
    const std::uint64_t id = nextId_++;
    waiting_.emplace(id, Waiting{request, std::move(onDone)});
    return {id, request};
}

std::shared_ptr<const CaptureRequest> ScreenCapture::captureToFile(std::string name,
                                                                   Callback onDone) {
    return captureToFile(std::move(name), {}, std::move(onDone));
}

std::shared_ptr<const CaptureRequest> ScreenCapture::captureToFile(std::string name, std::vector<PngText> text,
                                                                   Callback onDone) {
    // The name is copied here because the queue entry on the next line moves from it.
    auto [id, request] = wait(name, std::move(onDone));
    toCapture_.push_back({id, std::move(name), std::move(text), false, CaptureWriter::Part{}});
    renderer_.completeNextFrame();
    return request;
}

std::shared_ptr<const CaptureRequest> ScreenCapture::captureToStagedFile(std::string name, std::vector<PngText> text,
                                                                         Callback onDone) {
    return captureToStagedFile(std::move(name), std::move(text), CaptureWriter::Part{}, std::move(onDone));
}

std::shared_ptr<const CaptureRequest> ScreenCapture::captureToStagedFile(std::string name, std::vector<PngText> text,
                                                                         CaptureWriter::Part part, Callback onDone) {
    auto [id, request] = wait(name, std::move(onDone));
    toCapture_.push_back({id, std::move(name), std::move(text), true, part});
    renderer_.completeNextFrame();
    return request;
}

std::shared_ptr<const CaptureRequest> ScreenCapture::writePicture(std::string name,
                                                                  std::shared_ptr<const engine::Texture> pixels,
                                                                  Callback onDone) {
    return writePicture(std::move(name), std::move(pixels), {}, std::move(onDone));
}

std::shared_ptr<const CaptureRequest> ScreenCapture::writePicture(std::string name,
                                                                  std::shared_ptr<const engine::Texture> pixels,
                                                                  std::vector<PngText> text, Callback onDone) {
    auto [id, request] = wait(name, std::move(onDone));
    auto done = [this](CaptureWriter::Outcome outcome) { deliver(std::move(outcome)); };
    // Computed in size_t; a null texture gives 0 and is refused by the check below.
    const std::size_t need = pixels ? static_cast<std::size_t>(pixels->width) * pixels->height * 4 : 0;
    // A buffer shorter than width x height x 4 is refused, since the job carries only a pointer
    // and the dimensions: a 10 x 10 picture needs at least 400 bytes. A longer one is accepted.
    if (!pixels || pixels->empty() || pixels->rgba.size() < need) {
        writer_.report({id, engine::fail("no pixels to write")}, done);
        return request;
    }
    CaptureWriter::Job job;
    job.id = id;
    job.name = std::move(name);
    job.width = pixels->width;
    job.height = pixels->height;
    // The job shares the texture's pixels, which stay alive until it is written.
    job.rgba = std::shared_ptr<const std::uint8_t[]>(pixels, pixels->rgba.data());
    job.text = std::move(text);
    writer_.submit(std::move(job), done);
    return request;
}

bool ScreenCapture::readPixels(engine::Texture& into) { return renderer_.readPixels(into); }

void ScreenCapture::readPixelsAtEndOfFrame(std::shared_ptr<engine::Texture> into, FrameContent what) {
    if (!into) return;
    // The queue shares ownership, so the texture still exists at the end of the frame even if the
    // caller lets go of it.
    toRead_.emplace_back(std::move(into), what);
    renderer_.completeNextFrame();
}

void ScreenCapture::waitForWrites() { writer_.waitIdle(); }

// Serves the texture reads first, because they must happen even when no file capture is queued and
// the function returns early.
void ScreenCapture::takeFrame() {
    for (auto& [texture, what] : toRead_) renderer_.readPixels(*texture, what);
    toRead_.clear();
    if (toCapture_.empty()) return;

    // One read serves every capture queued for this frame. Each job holds a reference to the same
    // buffer, so three captures cost one readback and one buffer.
    std::shared_ptr<std::uint8_t[]> frame = buffers_.acquire();
    const bool read = renderer_.readPixels(frame.get());
    for (ToCapture& capture : toCapture_) {
        if (!read) {
            // A failed read fails each queued request separately, so every caller still gets an
            // outcome and its callback.
            writer_.report({capture.id, engine::fail("the frame's pixels could not be read")},
                           [this](CaptureWriter::Outcome outcome) { deliver(std::move(outcome)); });
            continue;
        }
        CaptureWriter::Job job;
        job.id = capture.id;
        // Moving the name and text out is fine because the whole queue is cleared after the loop.
        job.name = std::move(capture.name);
        job.width = renderer_.width();
        job.height = renderer_.height();
        job.rgba = frame;
        job.text = std::move(capture.text);
        job.staged = capture.staged;
        job.part = capture.part;
        writer_.submit(std::move(job),
                       [this](CaptureWriter::Outcome outcome) { deliver(std::move(outcome)); });
    }
    toCapture_.clear();
}

void ScreenCapture::deliver(CaptureWriter::Outcome outcome) {
    auto it = waiting_.find(outcome.id);
    if (it == waiting_.end()) return;
    // Taken out of the map before the callback runs: a callback may start another capture, whose
    // insertion can rehash the map and invalidate the iterator. It also means pending() no longer
    // counts this request by then.
    Waiting waiting = std::move(it->second);
    waiting_.erase(it);
    CaptureRequest& request = *waiting.request;
    request.done_ = true;
    request.outcome_ = std::move(outcome.written);
    if (!request.outcome_)
        engine_.log().write("capture: cannot write " + request.name_ + ": " + request.outcome_.error());
    // Runs last, so the callback sees the request done with its outcome set. The local Waiting
    // keeps the request alive during the call.
    if (waiting.onDone) waiting.onDone(request);
}

}  // namespace render
