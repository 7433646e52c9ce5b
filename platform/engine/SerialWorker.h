#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Engine;
class FrameHooks;

// One background thread that runs jobs one at a time, in the order they were posted. It is
// what every platform backend with slow work uses (store commits, picture encoding and
// decoding, web requests, simulated ad networks), so none of them hand-rolls a queue.
//
// A job runs on the worker and may return a delivery: a function that runs later on the main
// thread, so that results reach the game only where the game runs. Deliveries run in the order
// their jobs were posted, when the owner calls deliverResults(), or, for a worker tied to an
// engine, at the start of each of its frames (before any update); such a worker wakes the
// engine's loop when a delivery is ready, so a still screen need not poll for it. A job that throws hands its
// exception on: its delivery raises it. A worker tied to an engine logs what a delivery raises
// ("<thread name>: <what>") and goes on with the next, so the frame goes on too.
//
// stop() refuses new jobs, finishes every job already posted and ends the thread; deliveries
// of the finished jobs stay waiting for deliverResults(). The destructor stops.
class SerialWorker {
public:
    using Delivery = std::function<void()>;
    using Job = std::function<Delivery()>;

    // `threadName` shows in debuggers and `top` (at most 15 characters are kept).
    explicit SerialWorker(std::string threadName);
    // Delivers results at the start of each of `engine`'s frames. Destroy it before the engine.
    SerialWorker(std::string threadName, Engine& engine);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues a job behind the others. False, and the job is dropped unrun, once stopping.
    bool post(Job job);
    // Main thread: runs the deliveries of the jobs finished so far, in order. Returns how many.
    std::size_t deliverResults();
    // Blocks until every job posted before the call has finished (its delivery may still wait).
    void waitIdle();
    // Finishes the jobs posted so far and ends the thread; later posts are refused.
    void stop();
    bool stopping() const;

private:
    void run();
    void deliverLogged(Engine& engine);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> jobs_;
    std::deque<Delivery> deliveries_;
    std::uint64_t postedCount_ = 0;
    std::uint64_t finishedCount_ = 0;
    bool stopping_ = false;
    std::string name_;
    std::thread thread_;
    std::unique_ptr<FrameHooks> hooks_;
    Engine* engine_ = nullptr;  // woken when a delivery waits, for a worker tied to one
};

}  // namespace engine
