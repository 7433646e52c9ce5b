/*
 * Drives an engine in fixed steps of 1/60 second and checks what runs in which frame: calls by
 * name, delayed calls, routines and frame hooks, and when the next frame is due. The Timer
 * component records each run in counters and time stamps, which the tests compare after a set
 * number of frames. Component types are registered in the fixture before a test creates objects
 * with them. Most tests share the fixture's engine; the scene test builds its own over a temporary
 * folder, because it needs a layout file to load.
 */
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "tests/support/Succeeded.h"

using namespace enginetest;

namespace {

constexpr double kStep = 1.0 / 60;

// A component whose routines and delayed calls are observed by the tests.
class Timer : public engine::ComponentOf<Timer> {
public:
    // The name a layout file gives as "type" to get this component.
    static constexpr const char* kTypeName = "Timer";
    // Names registered here are what invoke and startRoutine look up. Steps is not among them, so
    // the tests pass the routine itself.
    static void describe(engine::TypeBuilder<Timer>& t) {
        t.field("fired", &Timer::fired)
            .field("ticks", &Timer::ticks)
            .method("Fire", &Timer::Fire)
            .method("Tick", &Timer::Tick)
            .routine("Blink", &Timer::Blink);
    }
    int fired = 0;
    int ticks = 0;
    int blinks = 0;
    // Negative until Fire has run, as no frame has such a time.
    double firedAt = -1;
    std::vector<double> steps;
    bool gate = false;

    void Fire() {
        ++fired;
        firedAt = engine().time();
    }
    void Tick() { ++ticks; }
    // Restarts itself by name, as a hint that blinks forever does.
    engine::Routine Blink() {
        ++blinks;
        co_await engine::seconds(0.5);
        // The new Blink runs up to its own wait inside this call, then this one ends, so one
        // routine remains and blinks has already grown.
        startRoutine("Blink");
    }
    engine::Routine Steps() {
        steps.push_back(engine().time());
        co_await engine::seconds(1.0);
        steps.push_back(engine().time());
        co_await engine::waitUntil([this] { return gate; });
        steps.push_back(engine().time());
        co_await engine::endOfFrame();
        // Stored negated, so a test can tell the end-of-frame mark from the one before it though
        // both carry the same time.
        steps.push_back(-engine().time());
    }
};

class CallsAndTime : public ::testing::Test {
protected:
    CallsAndTime() {
        reg.add<Probe>();
        reg.add<Timer>();
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame. The quotient for 5.0 - kStep may fall just under
        // 299, and plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i) eng.frame(kStep);
    }
    engine::Log log{false};
    engine::ComponentRegistry reg;
    // Declared after the log and the registry it is built from, so it is destroyed before them.
    engine::Engine eng{log, reg, "/nonexistent"};
};

TEST_F(CallsAndTime, ByNameCallsTakeEachArgumentKind) {
    auto& p = eng.createObject("P").addComponent<Probe>();
    EXPECT_TRUE(eng.callMethod(p, "Bump", {}));
    EXPECT_TRUE(eng.callMethod(p, "Add", 4));
    EXPECT_TRUE(eng.callMethod(p, "Scale", 2.5f));
    EXPECT_TRUE(eng.callMethod(p, "Scale", 3));  // an int is accepted where a float is declared
    EXPECT_TRUE(eng.callMethod(p, "SetFlag", true));
    EXPECT_TRUE(eng.callMethod(p, "Label", std::string("Anna?")));
    // Bump adds 1 and Add adds 4. The second Scale leaves 3.0, so it sets the ratio and does not
    // multiply it.
    EXPECT_EQ(p.count, 5);
    EXPECT_FLOAT_EQ(p.ratio, 3.0f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "Anna?");

    // An unknown name and a wrong argument type both return false and log the reason, and count
    // stays 5.
    EXPECT_FALSE(eng.callMethod(p, "Explode", {}));
    EXPECT_TRUE(log.contains("Probe has no method Explode"));
    EXPECT_FALSE(eng.callMethod(p, "Add", std::string("x")));
    EXPECT_TRUE(log.contains("Probe.Add takes int"));
    EXPECT_EQ(p.count, 5);
}

TEST_F(CallsAndTime, FieldsReadAndWriteAsText) {
    auto& p = eng.createObject("P").addComponent<Probe>();
    const engine::TypeInfo& t = p.type();
    ASSERT_TRUE(t.field("count")->fromText(&p, "12"));
    // The whole text must be a number: "12x" is refused and count keeps 12. matches compares by
    // value, so "0.25000" equals 0.25.
    EXPECT_FALSE(t.field("count")->fromText(&p, "12x"));
    EXPECT_TRUE(t.field("count")->matches(&p, "12"));
    ASSERT_TRUE(t.field("ratio")->fromText(&p, "0.25"));
    EXPECT_TRUE(t.field("ratio")->matches(&p, "0.25000"));
    EXPECT_EQ(t.field("other")->toText(&p), "null");
    EXPECT_FALSE(t.field("other")->fromText(&p, "P"));
}

TEST_F(CallsAndTime, DelayedCallRunsInTheFrameThatReachesItsTime) {
    auto& t = eng.createObject("T").addComponent<Timer>();
    t.invoke("Fire", 5.0);
    // 299 frames end one step short of 5 seconds; the 300th must fire despite the rounding error
    // of adding 1/60 so often.
    run(5.0 - kStep);
    EXPECT_EQ(t.fired, 0);
    eng.frame(kStep);
    EXPECT_EQ(t.fired, 1);
    EXPECT_NEAR(t.firedAt, 5.0, 1e-9);
    run(2.0);
    EXPECT_EQ(t.fired, 1);
}

TEST_F(CallsAndTime, RepeatingCallsAndCancelByName) {
    auto& t = eng.createObject("T").addComponent<Timer>();
    t.invokeRepeating("Tick", 3.0, 5.0);
    // Two calls under one name are both kept: the second does not replace the first, so fired
    // reaches 2.
    t.invoke("Fire", 1.0);
    t.invoke("Fire", 2.0);
    run(13.0);  // ticks at 3, 8, 13
    EXPECT_EQ(t.ticks, 3);
    EXPECT_EQ(t.fired, 2);
    t.cancelInvoke("Tick");
    EXPECT_FALSE(t.isInvoking("Tick"));
    run(10.0);
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(CallsAndTime, RoutinesWaitForSecondsConditionsAndTheEndOfFrame) {
    auto& t = eng.createObject("T").addComponent<Timer>();
    eng.frame(kStep);
    t.startRoutine(t.Steps());
    ASSERT_EQ(t.steps.size(), 1u);  // runs at once up to its first wait
    run(1.0 - kStep);
    EXPECT_EQ(t.steps.size(), 1u);
    eng.frame(kStep);
    ASSERT_EQ(t.steps.size(), 2u);
    // Half a second passes with the gate shut, and the routine stays at its condition.
    run(0.5);
    EXPECT_EQ(t.steps.size(), 2u);
    t.gate = true;
    eng.frame(kStep);
    ASSERT_EQ(t.steps.size(), 4u);  // the condition and the end of that same frame
    EXPECT_DOUBLE_EQ(t.steps[2], -t.steps[3]);
    EXPECT_EQ(eng.routines().count(), 0u);
}

TEST_F(CallsAndTime, RoutineRestartsItselfByNameAndStopsByHandle) {
    auto& t = eng.createObject("T").addComponent<Timer>();
    eng.frame(kStep);
    auto first = t.startRoutine("Blink");
    EXPECT_NE(first, 0u);
    run(2.0);
    EXPECT_EQ(t.blinks, 5);  // 0, 0.5, 1.0, 1.5, 2.0
    EXPECT_EQ(eng.routines().count(), 1u);

    auto& u = eng.createObject("U").addComponent<Timer>();
    eng.frame(kStep);
    auto h = u.startRoutine(u.Steps());
    // Steps has already made its first mark when it is stopped; the one due after a second never
    // comes.
    u.stopRoutine(h);
    run(2.0);
    EXPECT_EQ(u.steps.size(), 1u);
}

TEST_F(CallsAndTime, NothingRunsAfterItsObjectIsDestroyedOrDeactivated) {
    auto& a = eng.createObject("A");
    auto& ta = a.addComponent<Timer>();
    auto& b = eng.createObject("B");
    auto& tb = b.addComponent<Timer>();
    eng.frame(kStep);
    ta.invoke("Fire", 1.0);
    ta.startRoutine("Blink");
    tb.startRoutine("Blink");
    eng.destroy(a);
    b.setActive(false);  // deactivation ends routines
    run(3.0);
    EXPECT_EQ(eng.scheduler().size(), 0u);
    EXPECT_EQ(eng.routines().count(), 0u);
    // The single blink is the one made inside startRoutine, before the object was deactivated.
    EXPECT_EQ(tb.blinks, 1);
}

TEST_F(CallsAndTime, FrameHooksGoWithTheirOwnerEvenFromInsideAHook) {
    int draws = 0, late = 0;
    // Held by pointer so that the hook below can destroy it in the middle of a frame.
    auto owner = std::make_unique<engine::FrameHooks>(eng);
    owner->add(engine::FramePhase::Draw, [&] { ++draws; });
    engine::FrameHooks other(eng);
    other.add(engine::FramePhase::LateUpdate, [&] {
        ++late;
        owner.reset();  // removes the Draw hook of this very frame
        other.add(engine::FramePhase::LateUpdate, [&] { late += 100; });  // runs from the next frame
    });
    eng.frame(kStep);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(late, 1);
    eng.frame(kStep);
    // The second frame adds 1 from the outer hook and 100 from the one added in the first frame: 1
    // + 1 + 100. The hook added in this frame has not run yet.
    EXPECT_EQ(late, 102);
}

TEST_F(CallsAndTime, SceneReplacementDropsCallsAndRoutines) {
    std::string dir = "/tmp/dressup-scene-XXXXXX";
    // mkdtemp replaces the X letters in the buffer it is given, so it needs writable memory.
    dir = mkdtemp(dir.data());
    std::filesystem::create_directories(dir + "/layouts");
    std::ofstream(dir + "/layouts/S.json") << R"({"objects": [{"name": "T", "components": [{"type": "Timer"}]}]})";
    engine::Engine e(log, reg, dir);
    ASSERT_TRUE(testsupport::succeeded(e.loadScene("S")));
    e.frame(kStep);
    auto* t = e.findObjectOfType<Timer>();
    t->invokeRepeating("Tick", 0.5, 0.5);
    t->startRoutine("Blink");
    ASSERT_TRUE(testsupport::succeeded(e.loadScene("S")));
    // Both are empty straight after the load, before any frame. The old Timer pointer is not used
    // again; the new scene's Timer is looked up afresh.
    EXPECT_EQ(e.scheduler().size(), 0u);
    EXPECT_EQ(e.routines().count(), 0u);
    e.frame(kStep);
    EXPECT_EQ(e.findObjectOfType<Timer>()->ticks, 0);
    std::filesystem::remove_all(dir);
}

// What the window loop asks after each frame: when the next frame has something to do. A
// still frame is followed by nothing until the earliest of these.
TEST_F(CallsAndTime, NextFrameIsDueAtTheEarliestCallRoutineOrWish) {
    const double inf = std::numeric_limits<double>::infinity();
    auto& t = eng.createObject("T").addComponent<Timer>();
    run(1.0);  // started: nothing waits
    EXPECT_EQ(eng.nextFrameDue(), inf) << "a still screen waits for an outside event";

    // Kept as an absolute time, so it stays comparable while the clock moves on.
    const double tickAt = eng.time() + 3.0;
    t.invoke("Fire", 5.0);
    t.invoke("Tick", 3.0);
    EXPECT_NEAR(eng.nextFrameDue(), tickAt, 1e-9) << "the earliest delayed call";
    t.startRoutine(t.Steps());
    EXPECT_NEAR(eng.nextFrameDue(), eng.time() + 1.0, 1e-9) << "a routine's wait of seconds";
    run(1.0);
    EXPECT_NEAR(eng.nextFrameDue(), eng.time(), 1e-9) << "a condition is tested every frame";
    t.gate = true;
    run(2 * kStep);
    EXPECT_NEAR(eng.nextFrameDue(), tickAt, 1e-9) << "the routine ended; the delayed calls are left";

    // A layer's wish lasts for the frame that made it.
    const engine::Engine::HookId hook = eng.addHook(engine::FramePhase::LateUpdate, [this] { eng.wantFrameAt(eng.time() + 0.25); });
    run(kStep);
    EXPECT_NEAR(eng.nextFrameDue(), eng.time() + 0.25, 1e-9);
    eng.removeHook(hook);
    run(kStep);
    // The Tick call is still about 1.9 seconds away, so a result near 0.25 could only be the old
    // wish.
    EXPECT_GT(eng.nextFrameDue(), eng.time() + 0.5) << "a wish is not kept past its frame";

    eng.createObject("Late").addComponent<Timer>();  // its start is due
    EXPECT_EQ(eng.nextFrameDue(), eng.time());
}

}  // namespace
