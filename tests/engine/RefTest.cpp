/*
 * Checks that references to objects and components read as empty as soon as their target is
 * destroyed, and stay usable while it lives. The first test runs a table of ways a target can go
 * or stay, looking at the references right after the step and again after two more frames. The
 * second does the same for reference fields filled from a layout, and checks that a copied object
 * refers to its own children.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempAssets.h"
#include "tests/support/Succeeded.h"

using namespace enginetest;

namespace {

class Refs : public ::testing::Test {
protected:
    engine::Log log{false};
    TempAssets assets;
    engine::Engine eng{log, testRegistry(), assets.dir()};
};

// One way a reference's target can come and go, and whether the reference reads as set after
// the step and again after the frame that follows it.
struct RefCase {
    const char* name;
    // Makes the one change under test, on a target that was live when the references were taken.
    std::function<void(engine::Engine&, engine::GameObject& object, Probe& component)> step;
    // Kept apart from the component's result because a component can be removed while its object
    // lives on.
    bool objectSetAfter;
    bool componentSetAfter;
};

const RefCase kRefCases[] = {
    {"destroyed this frame",
     [](engine::Engine& e, engine::GameObject& o, Probe&) { e.destroy(o); }, false, false},
    {"parent destroyed",
     [](engine::Engine& e, engine::GameObject& o, Probe&) { e.destroy(*o.parent()); }, false, false},
    {"component removed from a live object",
     [](engine::Engine& e, engine::GameObject&, Probe& c) { e.destroy(c); }, true, false},
    {"hidden, not destroyed",
     [](engine::Engine&, engine::GameObject& o, Probe&) { o.setActive(false); }, true, true},
    {"object of a replaced scene",
     [](engine::Engine& e, engine::GameObject&, Probe&) { ASSERT_TRUE(testsupport::succeeded(e.loadScene("Other"))); }, false, false},
    {"survivor across a load",
     [](engine::Engine& e, engine::GameObject& o, Probe&) {
         e.dontDestroyOnLoad(o);
         ASSERT_TRUE(testsupport::succeeded(e.loadScene("Other")));
     },
     true, true},
};

TEST_F(Refs, ReadAsEmptyFromTheMomentTheirTargetIsDestroyedAndForEverAfter) {
    assets.layout("Other", R"({"objects": [{"name": "Fresh"}]})");
    for (const RefCase& c : kRefCases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, since a step may destroy objects or replace the scene.
        engine::Engine e{log, testRegistry(), assets.dir()};
        auto& root = e.createObject("Root");
        // The target has a parent so that one row can destroy it indirectly, through Root.
        auto& object = e.createObject("Target", &root);
        auto& component = object.addComponent<Probe>();
        const engine::ObjectRef objectRef = &object;
        const engine::Ref<Probe> componentRef = &component;
        // A reference to the base type, made from the typed one, must empty together with it.
        const engine::Ref<engine::Component> baseRef = componentRef;
        e.frame(1.0 / 60);

        // After this step the plain references object and component may no longer be valid, so the
        // checks use only the three taken above.
        c.step(e, object, component);
        EXPECT_EQ(static_cast<bool>(objectRef), c.objectSetAfter);
        EXPECT_EQ(static_cast<bool>(componentRef), c.componentSetAfter);
        EXPECT_EQ(static_cast<bool>(baseRef), c.componentSetAfter);

        // Once the frames after it have freed what was destroyed, nothing dangles.
        e.frame(1.0 / 60);
        e.frame(1.0 / 60);
        EXPECT_EQ(objectRef.get() != nullptr, c.objectSetAfter);
        EXPECT_EQ(componentRef.get() != nullptr, c.componentSetAfter);
        // Where the target survived, the reference must still lead to the same object, not just be
        // non-empty.
        if (componentRef) {
            EXPECT_EQ(componentRef->gameObject().name(), "Target");
        }
    }
}

TEST_F(Refs, LayoutFieldsOfADestroyedPeerReadAsEmptyAndCopiesPointIntoTheCopy) {
    assets.layout("S", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "other": "B", "peer": "B"}]},
      {"name": "B", "components": [{"type": "Probe"}]},
      {"name": "T", "components": [{"type": "Probe", "other": "T/Kid", "peer": "T/Kid"}],
       "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]}
    ]})");
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("S")));
    eng.frame(1.0 / 60);
    // A itself is not destroyed, so this pointer stays good while the fields it holds lose their
    // target.
    auto* a = eng.findPath("A")->getComponent<Probe>();
    ASSERT_TRUE(a->other);
    ASSERT_TRUE(a->peer);
    EXPECT_EQ(a->peer->gameObject().name(), "B");

    // No frame runs before the checks, so the fields must empty at the call itself.
    eng.destroy(*eng.findPath("B"));
    EXPECT_FALSE(a->other);
    EXPECT_FALSE(a->peer);
    EXPECT_TRUE(a->other == nullptr);

    auto& copy = eng.instantiate(*eng.findPath("T"), nullptr);
    auto* copied = copy.getComponent<Probe>();
    // T refers to T/Kid by path, but the copy's fields must lead to the copied Kid, its first
    // child, and not to the original.
    EXPECT_EQ(copied->other.get(), copy.child(0));
    EXPECT_EQ(copied->peer.get(), copy.child(0)->getComponent<Probe>());
}

}  // namespace
