// Test labels: threaded
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SerialWorker.h"
#include "tests/engine/EngineFixture.h"

namespace {

using engine::SerialWorker;

TEST(SerialWorker, RunsJobsInOrderOnOneThreadAndDeliversOnlyWhenAsked) {
    SerialWorker worker("test-worker");
    std::vector<int> ran;  // written by the worker only, read after waitIdle()
    std::vector<std::thread::id> threads;
    std::vector<int> delivered;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(worker.post([&, i] {
            // The job runs later on the worker's thread, so i is captured by value: each job keeps
            // its own number after the loop has moved on.
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
            return [&delivered, i] { delivered.push_back(i); };
        }));
    // The vectors have no lock; waiting until the worker is idle is what lets this thread read
    // them.
    worker.waitIdle();

    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
    for (auto id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(delivered.empty()) << "a result reached the game before it asked";

    EXPECT_EQ(worker.deliverResults(), 50u);
    ASSERT_EQ(delivered.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(delivered[i], i);
    EXPECT_EQ(worker.deliverResults(), 0u) << "a result was delivered twice";
}

TEST(SerialWorker, StopFinishesQueuedJobsAndRefusesLaterOnes) {
    SerialWorker worker("test-worker");
    // Job 0 waits at this gate, which keeps jobs 1 to 3 queued until the test has seen stop()
    // begin and a post refused.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::vector<int> ran;
    worker.post([&, open] {
        open.wait();
        ran.push_back(0);
        // An empty Delivery leaves nothing to hand over, so four jobs give the 3 results counted
        // below.
        return SerialWorker::Delivery();
    });
    for (int i = 1; i <= 3; ++i)
        worker.post([&, i] {
            ran.push_back(i);
            return [] {};
        });

    // stop() finishes the queued jobs before it returns, and job 0 needs the gate that this thread
    // opens. Called here directly, it would wait for ever.
    std::thread stopper([&] { worker.stop(); });
    while (!worker.stopping()) std::this_thread::yield();  // stop() has begun, jobs still queued
    bool lateRan = false;
    EXPECT_FALSE(worker.post([&] {
        lateRan = true;
        return SerialWorker::Delivery();
    }));
    gate.set_value();
    stopper.join();

    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(lateRan);
    EXPECT_EQ(worker.deliverResults(), 3u) << "results of drained jobs still reach the game";
    EXPECT_FALSE(worker.post([] { return SerialWorker::Delivery(); }));
}

TEST(SerialWorker, JobFailureIsRaisedOnTheMainThreadAndLaterResultsStillCome) {
    SerialWorker worker("test-worker");
    int later = 0;
    // The return type is spelled out because a lambda that just throws would be deduced to return
    // void.
    worker.post([]() -> SerialWorker::Delivery { throw std::runtime_error("disk gone"); });
    worker.post([&] { return [&] { ++later; }; });
    worker.waitIdle();

    // The first call ends at the failed job with its exception and leaves the later result queued;
    // the second call delivers that one.
    try {
        worker.deliverResults();
        FAIL() << "the job's failure was not raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "disk gone");
    }
    EXPECT_EQ(later, 0);
    EXPECT_EQ(worker.deliverResults(), 1u);
    EXPECT_EQ(later, 1);
}

TEST(SerialWorker, WorkerOfAnEngineDeliversAtTheStartOfTheNextFrameAndLogsFailures) {
    engine::Log log(false);
    engine::Engine engine(log, enginetest::testRegistry(), "");
    std::vector<std::string> journal;
    // Probe writes through this static pointer to a local vector, so it is set back to nullptr
    // before the vector goes.
    enginetest::Probe::journal = &journal;
    engine.createObject("A").addComponent<enginetest::Probe>();
    engine.frame(0.1);
    // What the first frame wrote is dropped, so the comparison below sees the worker's frame
    // alone.
    journal.clear();
    {
        SerialWorker worker("test-worker", engine);
        worker.post([]() -> SerialWorker::Delivery { throw std::runtime_error("disk gone"); });
        worker.post([&] { return [&] { journal.push_back("delivered"); }; });
        worker.waitIdle();
        EXPECT_TRUE(journal.empty());
        engine.frame(0.1);
        EXPECT_EQ(journal, (std::vector<std::string>{"delivered", "A.update"}))
            << "a failed job's delivery does not stop the others or the frame";
        EXPECT_TRUE(log.contains("test-worker: disk gone"));
    }
    engine.frame(0.1);  // the worker's hook went with it
    enginetest::Probe::journal = nullptr;
}

// A still window loop waits without frames: a worker of the engine wakes it when a result is
// ready, from the worker's thread, before the frame that delivers it.
TEST(SerialWorker, WorkerOfAnEngineWakesItsLoopWhenAResultIsReady) {
    engine::Log log(false);
    engine::Engine engine(log, enginetest::testRegistry(), "");
    std::promise<std::thread::id> woken;
    int wakes = 0;
    engine.setWaker([&] {
        // A promise takes one value; a second set_value would throw, so later wakes are just
        // counted.
        if (wakes++ == 0) woken.set_value(std::this_thread::get_id());
    });
    {
        SerialWorker worker("test-worker", engine);
        worker.post([]() -> SerialWorker::Delivery { return {}; });  // nothing to hand over
        worker.waitIdle();
        EXPECT_EQ(wakes, 0) << "a job without a result wakes nobody";
        worker.post([] { return [] {}; });
        // get() blocks until the waker has run, and the id it brings shows which thread ran it.
        EXPECT_NE(woken.get_future().get(), std::this_thread::get_id());
        worker.waitIdle();
    }
    // The waker refers to locals of this test, so it is taken off before they go out of scope.
    engine.setWaker(nullptr);
    EXPECT_EQ(wakes, 1);
}

TEST(MainThreadCheck, EngineObjectsUsedFromAnotherThreadAbortInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled out of release builds";
#else
    // The threadsafe style runs the test binary afresh for the dying statement instead of just
    // forking, which suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Log log(false);
    engine::Engine engine(log, enginetest::testRegistry(), "");
    engine::GameObject& object = engine.createObject("A");
    EXPECT_DEATH(std::thread([&] { engine.find("A"); }).join(),
                 "Engine::find called off the main thread");
    EXPECT_DEATH(std::thread([&] { object.setActive(false); }).join(),
                 "GameObject::setActive called off the main thread");
    // The reason names Engine::attach, since createObject() reaches the check there.
    EXPECT_DEATH(std::thread([&] { engine.createObject("B"); }).join(),
                 "Engine::attach called off the main thread");
    engine.destroy(object);  // the thread that made the engine may
#endif
}

}  // namespace
