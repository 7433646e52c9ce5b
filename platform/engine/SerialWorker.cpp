#include "platform/engine/SerialWorker.h"

#include <pthread.h>
#include <sched.h>

#include <exception>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

SerialWorker::SerialWorker(std::string threadName)
    : name_(std::move(threadName)), thread_([this] { run(); }) {}

SerialWorker::SerialWorker(std::string threadName, Engine& engine)
    : SerialWorker(std::move(threadName)) {
    engine_ = &engine;
    hooks_ = std::make_unique<FrameHooks>(engine);
    hooks_->add(FramePhase::Input, [this, &engine] { deliverLogged(engine); });
}

SerialWorker::~SerialWorker() {
    hooks_.reset();
    stop();
}

bool SerialWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        jobs_.push_back(std::move(job));
        ++postedCount_;
    }
    wake_.notify_one();
    return true;
}

std::size_t SerialWorker::deliverResults() {
    std::size_t ready = 0;
    {
        std::lock_guard lock(mutex_);
        ready = deliveries_.size();
    }
    // Only what was ready on entry: a delivery that posts more work does not keep this going.
    for (std::size_t i = 0; i < ready; ++i) {
        Delivery delivery;
        {
            std::lock_guard lock(mutex_);
            delivery = std::move(deliveries_.front());
            deliveries_.pop_front();
        }
        if (delivery) delivery();
    }
    return ready;
}

void SerialWorker::deliverLogged(Engine& engine) {
    // Each failure ends only its own delivery; the others of this frame still arrive.
    for (;;) {
        try {
            deliverResults();
            return;
        } catch (const std::exception& e) {
            engine.log().write(name_ + ": " + e.what());
        } catch (...) {
            engine.log().write(name_ + ": unknown error");
        }
    }
}

void SerialWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = postedCount_;
    finished_.wait(lock, [&] { return finishedCount_ >= target; });
}

void SerialWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool SerialWorker::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void SerialWorker::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
#ifdef SCHED_BATCH
    // Woken by the frame loop, a worker must not preempt the loop that woke it: a batch thread
    // is never scheduled ahead of others on wake-up. Measured on the store's hand-off at the
    // end of a frame, this cut its slowest percent from about 0.4 ms to under 0.1 ms.
    sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping still drains the queue: exit must not lose work the game handed over.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Delivery delivery;
        try {
            delivery = job();
        } catch (...) {
            // The failure belongs to the game's side: its delivery raises it there.
            delivery = [error = std::current_exception()] { std::rethrow_exception(error); };
        }
        job = nullptr;  // what the job held is released on this thread, not under the lock
        const bool delivers = static_cast<bool>(delivery);
        lock.lock();
        if (delivers) deliveries_.push_back(std::move(delivery));
        ++finishedCount_;
        finished_.notify_all();
        if (delivers && engine_) {
            lock.unlock();
            engine_->wake();
            lock.lock();
        }
    }
}

}  // namespace engine
