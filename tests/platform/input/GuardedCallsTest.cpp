/*
 * Makes a component throw from one chosen callback and checks that the engine logs it by type and
 * method and keeps running. The callback name is the test parameter; it is stored in a static that
 * both components of a test read, and the test then triggers that callback in the way it needs.
 * Creation and the first frame cover the start-up callbacks, while the others are set off
 * explicitly.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/ButtonBinding.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;

namespace {

// Throws from the one callback it is told to, and counts its updates.
class Thrower : public engine::ComponentOf<Thrower> {
public:
    static constexpr const char* kTypeName = "Thrower";
    static void describe(engine::TypeBuilder<Thrower>& t) {
        t.method("Explode", &Thrower::Explode).routine("Fail", &Thrower::Fail).routine("FailWaiting", &Thrower::FailWaiting);
    }
    // Being static, this applies to every Thrower at once and outlives a test, which is why
    // TearDown clears it. While it is empty, nothing throws.
    static inline std::string in;  // the callback that throws
    int updates = 0;

    void Explode() { fail("Explode"); }
    engine::Routine Fail() {
        // Waiting a frame puts the throw after a resume, so it comes out of a later frame and not
        // out of the call that started the routine.
        co_await engine::nextFrame();
        fail("Fail");
    }
    engine::Routine FailWaiting() {
        // Here the exception comes from the condition that the routine is waiting on, not from a
        // statement in the routine's own body.
        co_await engine::waitUntil([this]() -> bool {
            fail("FailWaiting");
            return true;
        });
        updates = -1000;  // never reached: the failed condition ends the routine
    }
    bool receivesPointer() const override { return true; }
    void onPointerClick(const engine::PointerEvent&) override { fail("onPointerClick"); }

protected:
    void awake() override { fail("awake"); }
    void onEnable() override { fail("onEnable"); }
    void start() override { fail("start"); }
    void update() override {
        // The count goes up before the possible throw, so updates are counted even when update is
        // the callback that fails.
        ++updates;
        fail("update");
    }
    void onDisable() override { fail("onDisable"); }
    void onDestroy() override { fail("onDestroy"); }

private:
    void fail(const char* callback) {
        if (in == callback) throw std::runtime_error(std::string("boom in ") + callback);
    }
};

class GuardedCalls : public InputTest, public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { Thrower::in.clear(); }
};

// Every kind of call into game code: the exception is logged with type and method, and the
// frame, the other components and the next frames go on.
TEST_P(GuardedCalls, AThrowIsLoggedAndTheFrameGoesOn) {
    const std::string callback = GetParam();
    Thrower::in = callback;
    engine::GameObject& ui = canvas("Canvas", render::CanvasMode::Overlay);
    engine::GameObject& object = image("Thrower", &ui, 540, 960, 300, 300);
    auto& thrower = object.addComponent<Thrower>();
    auto& bystander = eng.createObject("Bystander").addComponent<Thrower>();  // same type, same throws
    frames(1);

    if (callback == "Explode") {
        // Explode is reached by two routes, a delayed invoke that falls due during the frames
        // below and a binding that is called at once.
        thrower.invoke("Explode", 0.1);
        input::invokeBindings(eng, {{&object, "Thrower", "Explode", {}, {}}});
    }
    if (callback == "Fail" || callback == "FailWaiting") thrower.startRoutine(callback);
    if (callback == "onPointerClick") {
        scripted.tapObject(object);
        runUntilIdle();
    }
    frames(10);
    // These two wait until the component has run for a while, and the two frames that follow give
    // the engine time to finish the change.
    if (callback == "onDisable") object.setActive(false);
    if (callback == "onDestroy") eng.destroy(object);
    frames(2);

    EXPECT_TRUE(log.contains("Thrower." + callback + ": boom in " + callback)) << ::testing::PrintToString(log.lines());
    // The test runs at least 1 + 10 + 2 = 13 frames. The bystander throws from the same callback,
    // so reaching 10 updates also shows that a component goes on after its own failure.
    EXPECT_GE(bystander.updates, 10) << "the frame stopped at the throw";
    if (callback != "update") {
        // Equal counts mean that no other Thrower method was logged as failing, so one throw did
        // not set off errors elsewhere.
        EXPECT_EQ(log.count("Thrower."), log.count("Thrower." + callback + ": boom"));
    }
}

INSTANTIATE_TEST_SUITE_P(EachCallbackKind, GuardedCalls,
                         ::testing::Values("awake", "onEnable", "start", "update", "onDisable", "onDestroy",
                                           "Explode", "Fail", "FailWaiting", "onPointerClick"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
