#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/engine/SerialWorker.h"
#include "platform/render/Png.h"

namespace engine {
class Engine;
}
namespace platform {
class Storage;
}

namespace render {

// The worker behind screen captures: encodes frames as PNG and writes them into the storage
// folder, which replaces a file whole (temporary name, fsync, rename), so a reader that waits
// for a capture's file never sees part of it. Each outcome reaches its callback on the main
// thread at the start of a frame, in the order the jobs were submitted.
class CaptureWriter {
public:
    // The part of the frame a capture keeps and the size it is written at; an empty part keeps
    // the whole frame as it is.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
        int outWidth = 0, outHeight = 0;
        bool whole() const { return width <= 0 || height <= 0; }
    };
    struct Job {
        std::uint64_t id = 0;
        std::string name;
        int width = 0;
        int height = 0;
        std::shared_ptr<const std::uint8_t[]> rgba;  // width * height * 4, shared by the
                                                     // captures of one frame
        std::vector<PngText> text;                   // written into the file with the pixels
        // Written to a staged file (Storage::stage) that waits for its name, not to `name`.
        bool staged = false;
        Part part;
    };
    // What a job left on disk: the file's size, and for a staged job its staged file.
    struct Written {
        std::size_t bytes = 0;
        std::string staged;
    };
    struct Outcome {
        std::uint64_t id = 0;
        engine::Result<Written> written = Written{};
    };
    using Done = std::function<void(Outcome)>;

    // Outcomes are delivered at the start of `engine`'s frames. Destroy this before the engine
    // and the storage.
    CaptureWriter(engine::Engine& engine, const platform::Storage& storage,
                  PngEncodeOptions options);
    // Finishes every job handed over.
    ~CaptureWriter() = default;
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    void submit(Job job, Done done);
    // Reports an outcome that needs no work (a capture that failed before reaching the worker)
    // in its place among the others.
    void report(Outcome outcome, Done done);
    // Blocks until every job submitted so far is finished.
    void waitIdle();

private:
    Outcome write(Job& job) const;
    engine::Result<Written> writeFile(Job& job) const;
    static void keepPart(Job& job);

    const platform::Storage& storage_;
    const PngEncodeOptions options_;
    engine::SerialWorker worker_;
};

}  // namespace render
