#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SerialWorker.h"

namespace engine {
class Engine;
class FrameHooks;
}  // namespace engine

namespace ads {

// The thread an ad SDK works on, as a real SDK has its own. Jobs run there one at a time, in
// order; what a job hands back (the SDK's notifications) runs on the main thread at the start of
// a frame, so the game only ever hears from the SDK where it runs.
//
// With `waitEachFrame` (stepped runs: tests and headless scripts) each frame first waits for the
// jobs posted so far, so a notification lands on a frame that does not depend on how the threads
// were scheduled. In the window the frame never waits: what is not ready yet arrives a frame later.
class SdkThread {
public:
    SdkThread(engine::Engine& engine, std::string name, bool waitEachFrame);
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Any thread. False once stopped (the job is dropped).
    bool post(engine::SerialWorker::Job job);
    // Any thread: hands a notification over, to be run on the main thread at a frame start.
    bool notify(std::function<void()> notification);
    // Main thread: also runs at each frame start, after the deliveries of that frame.
    void onFrameStart(std::function<void()> step);
    // Blocks until the jobs posted so far have run (their notifications may still wait).
    void waitIdle();
    // Finishes what was posted and ends the thread; notifications not yet delivered are dropped.
    void stop();

private:
    void frameStart();

    engine::SerialWorker worker_;
    bool waitEachFrame_;
    std::function<void()> step_;
    std::unique_ptr<engine::FrameHooks> hooks_;
};

}  // namespace ads
