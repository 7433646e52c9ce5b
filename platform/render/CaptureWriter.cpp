/*
 * Encodes captured frames as PNG and stores them through a worker. Each posted task does its work
 * and returns a second function, which passes the outcome to the caller's `done`. Failures in
 * encoding or storing travel in that same outcome, beside the job's id.
 */
#include "platform/render/CaptureWriter.h"

#include <utility>

#include "platform/storage/Storage.h"

namespace render {

CaptureWriter::CaptureWriter(engine::Engine& engine, const platform::Storage& storage,
                             PngEncodeOptions options)
    : storage_(storage), options_(options), worker_("capture-writer", engine) {}

void CaptureWriter::submit(Job job, Done done) {
    // The task uses `this`, so the writer has to outlive it. Both lambdas are mutable because they
    // move their captures onwards.
    worker_.post([this, job = std::move(job), done = std::move(done)]() mutable {
        return [outcome = write(job), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

// Takes an outcome that is already known through the same worker, so `done` is reached by the same
// route as for a written job.
void CaptureWriter::report(Outcome outcome, Done done) {
    worker_.post([outcome = std::move(outcome), done = std::move(done)]() mutable {
        return [outcome = std::move(outcome), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

void CaptureWriter::waitIdle() { worker_.waitIdle(); }

CaptureWriter::Outcome CaptureWriter::write(Job& job) const { return {job.id, writeFile(job)}; }

// Uses the job up: its text is moved out and its pixels are released, so a job can be written only
// once.
engine::Result<CaptureWriter::Written> CaptureWriter::writeFile(Job& job) const {
    // A copy, because the text belongs to this job while options_ serves them all.
    PngEncodeOptions options = options_;
    options.text = std::move(job.text);
    engine::Result<std::string> png = encodePng(job.rgba.get(), job.width, job.height, options);
    if (!png) return engine::fail(png.error());
    job.rgba.reset();  // the frame is no longer needed while the file is written
    Written written{png->size(), {}};
    // A staged job keeps what stage() returns in the result and doesn't use job.name; otherwise
    // the PNG is written under that name.
    if (job.staged) {
        engine::Result<std::string> staged = storage_.stage(*png);
        if (!staged) return engine::fail(staged.error());
        written.staged = std::move(*staged);
    } else if (engine::Status stored = storage_.write(job.name, *png); !stored) {
        return engine::fail(stored.error());
    }
    return written;
}

}  // namespace render
