#include "platform/render/CaptureWriter.h"

#include "platform/storage/Storage.h"

namespace render {

CaptureWriter::CaptureWriter(const platform::Storage& storage, PngEncodeOptions options)
    : storage_(storage), options_(options), thread_([this] { run(); }) {}

CaptureWriter::~CaptureWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CaptureWriter::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<CaptureWriter::Outcome> CaptureWriter::takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<Outcome> out;
    out.swap(finished_);
    return out;
}

void CaptureWriter::report(Outcome outcome) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(outcome));
}

void CaptureWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void CaptureWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping still drains the queue: exit must not lose a capture the game asked for.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Outcome outcome = write(job);
        lock.lock();
        busy_ = false;
        finished_.push_back(std::move(outcome));
        if (jobs_.empty()) idle_.notify_all();
    }
}

CaptureWriter::Outcome CaptureWriter::write(Job& job) const {
    Outcome outcome;
    outcome.id = job.id;
    std::string png;
    if (!encodePng(job.rgba.get(), job.width, job.height, png, options_, &outcome.error))
        return outcome;
    job.rgba.reset();  // the frame is no longer needed while the file is written
    if (!storage_.write(job.name, png, &outcome.error)) return outcome;
    outcome.ok = true;
    outcome.bytes = png.size();
    return outcome;
}

}  // namespace render
