/*
 * Joins a worker thread to the engine's frame loop: posted jobs run on the worker, and a hook in
 * the Input phase delivers their results and then runs the step.
 */
#include "platform/ads/SdkThread.h"

#include "platform/engine/Engine.h"

namespace ads {

SdkThread::SdkThread(engine::Engine& engine, std::string name, bool waitEachFrame)
    : worker_(std::move(name)), waitEachFrame_(waitEachFrame), hooks_(std::make_unique<engine::FrameHooks>(engine)) {
    hooks_->add(engine::FramePhase::Input, [this] { frameStart(); });
}

SdkThread::~SdkThread() { stop(); }

bool SdkThread::post(engine::SerialWorker::Job job) { return worker_.post(std::move(job)); }

bool SdkThread::notify(std::function<void()> notification) {
    // The job itself does nothing but return the notification, which so waits its turn behind the
    // jobs posted before it.
    return worker_.post([n = std::move(notification)]() mutable -> engine::SerialWorker::Delivery { return std::move(n); });
}

void SdkThread::onFrameStart(std::function<void()> step) { step_ = std::move(step); }

void SdkThread::waitIdle() { worker_.waitIdle(); }

void SdkThread::stop() {
    hooks_.reset();
    step_ = nullptr;
    worker_.stop();
}

void SdkThread::frameStart() {
    if (waitEachFrame_) worker_.waitIdle();
    worker_.deliverResults();
    if (step_) step_();
}

}  // namespace ads
