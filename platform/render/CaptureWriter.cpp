#include "platform/render/CaptureWriter.h"

#include <utility>

#include "platform/storage/Storage.h"

namespace render {

CaptureWriter::CaptureWriter(engine::Engine& engine, const platform::Storage& storage,
                             PngEncodeOptions options)
    : storage_(storage), options_(options), worker_("capture-writer", engine) {}

void CaptureWriter::submit(Job job, Done done) {
    worker_.post([this, job = std::move(job), done = std::move(done)]() mutable {
        return [outcome = write(job), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

void CaptureWriter::report(Outcome outcome, Done done) {
    worker_.post([outcome = std::move(outcome), done = std::move(done)]() mutable {
        return [outcome = std::move(outcome), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

void CaptureWriter::waitIdle() { worker_.waitIdle(); }

CaptureWriter::Outcome CaptureWriter::write(Job& job) const {
    Outcome outcome;
    outcome.id = job.id;
    PngEncodeOptions options = options_;
    options.text = std::move(job.text);
    engine::Result<std::string> png = encodePng(job.rgba.get(), job.width, job.height, options);
    if (!png) {
        outcome.error = png.error();
        return outcome;
    }
    job.rgba.reset();  // the frame is no longer needed while the file is written
    if (job.staged) {
        engine::Result<std::string> staged = storage_.stage(*png);
        if (!staged) {
            outcome.error = staged.error();
            return outcome;
        }
        outcome.staged = std::move(*staged);
    } else if (engine::Status written = storage_.write(job.name, *png); !written) {
        outcome.error = written.error();
        return outcome;
    }
    outcome.ok = true;
    outcome.bytes = png->size();
    return outcome;
}

}  // namespace render
