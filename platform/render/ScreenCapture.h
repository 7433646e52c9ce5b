#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/CaptureWriter.h"
#include "platform/render/FrameBufferPool.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"

namespace platform {
class Storage;
}

namespace render {

// The outcome of one capture to a file. It is filled in on the main thread, at the start of a
// frame after the file was written (or the capture failed), never while game code runs.
class CaptureRequest {
public:
    const std::string& name() const { return name_; }
    bool done() const { return done_; }
    // What was written once done, or why nothing was; nothing written yet while it runs.
    const engine::Result<CaptureWriter::Written>& outcome() const { return outcome_; }
    bool succeeded() const { return done_ && outcome_.ok(); }
    // Why it failed; empty while it runs and when it succeeded.
    const std::string& error() const { return outcome_.error(); }
    // The size of the file written; 0 while it runs and after a failure.
    std::size_t bytes() const { return outcome_ ? outcome_->bytes : 0; }
    // For a staged capture: the staged file that holds the picture until it takes its name
    // (Storage::place). The capture's owner places or discards it.
    const std::string& staged() const {
        static const std::string none;
        return outcome_ ? outcome_->staged : none;
    }

private:
    friend class ScreenCapture;
    std::string name_;
    bool done_ = false;
    engine::Result<CaptureWriter::Written> outcome_ = CaptureWriter::Written{};
};

// Screen captures: the game's own frame, never the views over it (ads). captureToFile reads the frame as drawn at the end of the frame in which it
// was asked for (after drawing and the end-of-frame routines), on the main thread, and hands
// the pixels to a worker thread that encodes them (libspng, a low zlib level) and writes the
// file into the storage folder whole. Results come back at the start of a later frame. A frame
// that is asked for before it is drawn shows every picture, ready or not (see
// Renderer::completeNextFrame); one asked for from an end-of-frame routine is read as drawn.
//
// Provides itself as the engine service render::ScreenCapture. Destroy it before the Renderer,
// the Storage and the Engine; its destructor finishes the writes under way.
class ScreenCapture {
public:
    using Callback = std::function<void(const CaptureRequest&)>;
    // Not constexpr: a vector member is constant only in newer C++ libraries than the browser's.
    static inline const PngEncodeOptions kCaptureEncoding{kFastPngLevel, PngChannels::Rgb,
                                                       PngRowFilter::None, {}};

    ScreenCapture(engine::Engine& engine, Renderer& renderer, const platform::Storage& storage,
                  PngEncodeOptions encoding = kCaptureEncoding);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Captures this frame (the next one when asked between frames) to `name`, a file name in
    // the storage folder. A failure (a refused name, a full disk) writes one log line and is
    // reported through the request.
    std::shared_ptr<const CaptureRequest> captureToFile(std::string name, Callback onDone = {});
    // The same, with text chunks written into the file.
    std::shared_ptr<const CaptureRequest> captureToFile(std::string name, std::vector<PngText> text,
                                                        Callback onDone = {});
    // The same, but the file is staged (Storage::stage): it appears under `name` only once the
    // owner places it, after whatever must come first (the record that names it).
    std::shared_ptr<const CaptureRequest> captureToStagedFile(std::string name, std::vector<PngText> text,
                                                              Callback onDone = {});
    // The same, keeping only a part of the frame, written at the part's own size.
    std::shared_ptr<const CaptureRequest> captureToStagedFile(std::string name, std::vector<PngText> text,
                                                              CaptureWriter::Part part, Callback onDone = {});

    // Encodes pixels that the game read itself (readPixels) and writes them to `name` in the
    // storage folder on the capture worker, reported like a capture.
    std::shared_ptr<const CaptureRequest> writePicture(std::string name,
                                                       std::shared_ptr<const engine::Texture> pixels,
                                                       Callback onDone = {});
    std::shared_ptr<const CaptureRequest> writePicture(std::string name,
                                                       std::shared_ptr<const engine::Texture> pixels,
                                                       std::vector<PngText> text, Callback onDone = {});

    // The last drawn frame into the texture, which takes the frame's size. For an end-of-frame
    // routine, or any code that runs after drawing. False (texture untouched) on failure.
    bool readPixels(engine::Texture& into);
    // Fills the texture with this frame's pixels at its end (the next frame's when asked
    // between frames): the game's frame, or the screen with the views over the game.
    void readPixelsAtEndOfFrame(std::shared_ptr<engine::Texture> into,
                                FrameContent what = FrameContent::Game);

    // Requests whose result has not reached the game yet.
    std::size_t pending() const { return waiting_.size(); }
    // Blocks until the worker has finished every capture handed to it so far; their results
    // still reach the game at the start of the next frame. For exit paths, tools and tests.
    void waitForWrites();

private:
    struct Waiting {
        std::shared_ptr<CaptureRequest> request;
        Callback onDone;
    };
    void installHooks();
    void takeFrame();
    void deliver(CaptureWriter::Outcome outcome);
    std::pair<std::uint64_t, std::shared_ptr<const CaptureRequest>> wait(std::string name, Callback onDone);

    engine::Engine& engine_;
    Renderer& renderer_;
    FrameBufferPool buffers_;
    CaptureWriter writer_;
    std::uint64_t nextId_ = 1;
    struct ToCapture {
        std::uint64_t id = 0;
        std::string name;
        std::vector<PngText> text;
        bool staged = false;
        CaptureWriter::Part part;
    };
    std::vector<ToCapture> toCapture_;
    std::vector<std::pair<std::shared_ptr<engine::Texture>, FrameContent>> toRead_;
    std::unordered_map<std::uint64_t, Waiting> waiting_;
    engine::FrameHooks hooks_{engine_};
};

}  // namespace render
