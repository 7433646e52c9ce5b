/*
 * Turns captured frames into PNG files on one worker, so that neither encoding nor disk writes
 * hold up the main thread. A job is cropped and resampled if it names a part, encoded, then staged
 * or stored under its name. The first failing step ends the job, and its error travels in the
 * outcome under the job's id.
 */
#include "platform/render/CaptureWriter.h"

#include "platform/render/PictureScale.h"

#include <utility>

#include "platform/storage/Storage.h"

namespace render {

CaptureWriter::CaptureWriter(engine::Engine& engine, const platform::Storage& storage,
                             PngEncodeOptions options)
    : storage_(storage), options_(options), worker_("capture-writer", engine) {}

void CaptureWriter::submit(Job job, Done done) {
    worker_.post([this, job = std::move(job), done = std::move(done)]() mutable {
        // The capture initialiser runs write() here on the worker; only the returned closure,
        // which calls done, is left for the main thread.
        return [outcome = write(job), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

void CaptureWriter::report(Outcome outcome, Done done) {
    // Goes through the same queue although there is nothing to do, which keeps the outcome behind
    // those of earlier jobs.
    worker_.post([outcome = std::move(outcome), done = std::move(done)]() mutable {
        return [outcome = std::move(outcome), done = std::move(done)]() mutable {
            done(std::move(outcome));
        };
    });
}

void CaptureWriter::waitIdle() { worker_.waitIdle(); }

CaptureWriter::Outcome CaptureWriter::write(Job& job) const { return {job.id, writeFile(job)}; }

// The job's pixels become its part, at the part's size; on the worker, as the encoding is.
void CaptureWriter::keepPart(Job& job) {
    engine::Texture frame;
    frame.width = job.width;
    frame.height = job.height;
    // Copied because other captures may share these pixels; 1080 x 1920 takes 8,294,400 bytes.
    frame.rgba.assign(job.rgba.get(), job.rgba.get() + static_cast<std::size_t>(job.width) * job.height * 4);
    const Part& p = job.part;
    auto kept = std::make_shared<engine::Texture>(
        resampledPart(frame, p.x, p.y, p.width, p.height, p.outWidth, p.outHeight));
    // The job is still untouched here, so an empty result means the whole frame is encoded.
    if (kept->empty()) return;
    job.width = kept->width;
    job.height = kept->height;
    // Points at the pixels but owns the whole texture, which keeps them alive after `kept` goes.
    job.rgba = std::shared_ptr<const std::uint8_t[]>(kept, kept->rgba.data());
}

engine::Result<CaptureWriter::Written> CaptureWriter::writeFile(Job& job) const {
    PngEncodeOptions options = options_;
    options.text = std::move(job.text);
    if (!job.part.whole()) keepPart(job);
    engine::Result<std::string> png = encodePng(job.rgba.get(), job.width, job.height, options);
    if (!png) return engine::fail(png.error());
    job.rgba.reset();  // the frame is no longer needed while the file is written
    Written written{png->size(), {}};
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
