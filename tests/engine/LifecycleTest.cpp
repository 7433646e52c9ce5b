/*
 * Checks when components awake, start, update and are destroyed, and what the engine's finds
 * return along the way. Probe components write entries such as "A.start" into a journal shared
 * through a static pointer, which the fixture sets before each test and clears after it. The tests
 * then compare the positions of entries to prove an order, or count them to prove how often
 * something happened. Some clear the journal midway, so that only the later steps are counted.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempAssets.h"
#include "tests/support/Succeeded.h"

using namespace enginetest;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // Must happen before the first Probe is made, or its awake entry would be missing.
    void SetUp() override { Probe::journal = &journal; }
    // The pointer is static and outlives the fixture, so it must not be left pointing at this
    // journal. It is cleared before the engine is destroyed, so what the engine tears down
    // afterwards is not recorded.
    void TearDown() override { Probe::journal = nullptr; }
    // Gives the index of the first such entry, or SIZE_MAX if there is none. As nothing is greater
    // than SIZE_MAX, a missing entry on the left of EXPECT_LT fails the check.
    std::size_t at(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? SIZE_MAX : static_cast<std::size_t>(it - journal.begin());
    }
    std::size_t countOf(const std::string& entry) const {
        return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), entry));
    }
    std::vector<std::string> journal;
    engine::Log log{false};
    TempAssets assets;
    // Declared last, so that it is destroyed before the log, the assets and the journal.
    engine::Engine eng{log, testRegistry(), assets.dir()};
};

constexpr const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe"}]},
  {"name": "B", "components": [{"type": "Probe"}],
   "children": [{"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]}
]})";

TEST_F(Lifecycle, SceneLoadAwakesAllBeforeAnyStartAndStartsBeforeFirstUpdate) {
    assets.layout("S", kTwoObjects);
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("S")));
    // Made in code after the load, so it belongs to no layout and can only outlast the next load
    // by being marked.
    auto& survivor = eng.createObject("Keeper");
    survivor.addComponent<Probe>();
    eng.dontDestroyOnLoad(survivor);
    eng.frame(1.0 / 60);

    EXPECT_LT(at("B.awake"), at("A.start"));
    EXPECT_LT(at("Hidden.awake"), at("A.start"));
    EXPECT_LT(at("A.start"), at("A.update"));
    EXPECT_EQ(at("Hidden.start"), SIZE_MAX);  // inactive: no start, no update
    EXPECT_EQ(at("Hidden.enable"), SIZE_MAX);

    // From here on the journal covers only the second load and its one frame.
    journal.clear();
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("S")));
    eng.frame(1.0 / 60);
    EXPECT_EQ(countOf("Keeper.awake"), 0u);  // survivors are not re-awoken
    EXPECT_EQ(countOf("Keeper.start"), 0u);
    EXPECT_EQ(countOf("Keeper.update"), 1u);
    EXPECT_LT(at("A.destroy"), at("A.awake"));  // the old scene goes first
    EXPECT_EQ(countOf("A.awake"), 1u);
    EXPECT_NE(eng.findPath("Keeper"), nullptr);
}

TEST_F(Lifecycle, ActivityFollowsParentsAndStartWaitsForFirstActivation) {
    auto& parent = eng.createObject("P");
    auto& child = eng.createObject("C", &parent);
    child.addComponent<Probe>();
    // Hiding the parent before the first frame disables the child's Probe before it could start.
    parent.setActive(false);
    EXPECT_EQ(countOf("C.disable"), 1u);
    eng.frame(0.1);
    EXPECT_EQ(countOf("C.start"), 0u);
    child.setActive(false);
    parent.setActive(true);  // child itself still inactive
    // This single enable dates from addComponent, when both objects were active. Showing the
    // parent adds none, because an object is active only if it and its parents are.
    EXPECT_EQ(countOf("C.enable"), 1u);
    child.setActive(true);
    EXPECT_EQ(countOf("C.enable"), 2u);
    eng.frame(0.1);
    // The start put off since the first frame now comes once, in the same frame as the first
    // update.
    EXPECT_EQ(countOf("C.start"), 1u);
    EXPECT_EQ(countOf("C.update"), 1u);
}

TEST_F(Lifecycle, FindsByTagNamePathAndType) {
    auto& root = eng.createObject("Canvas");
    auto& menu = eng.createObject("Menu", &root);
    auto& button = eng.createObject("Play", &menu);
    button.setTag("PlayTag");
    auto& probe = button.addComponent<Probe>();
    auto& hidden = eng.createObject("Secret", &menu);
    hidden.setActive(false);
    hidden.addComponent<Probe>();

    EXPECT_EQ(eng.findWithTag("PlayTag"), &button);
    EXPECT_EQ(eng.find("Play"), &button);
    EXPECT_EQ(eng.find("Secret"), nullptr);              // name finds see active objects only
    EXPECT_EQ(eng.findPath("Canvas/Menu/Secret"), &hidden);  // paths see hidden ones too
    EXPECT_EQ(eng.findPath("Canvas/Nope"), nullptr);
    // The hidden object carries a Probe too, so this also shows that it is passed over.
    EXPECT_EQ(eng.findObjectOfType<Probe>(), &probe);
    button.setActive(false);
    EXPECT_EQ(eng.findObjectOfType<Probe>(), nullptr);  // only active instances count
    EXPECT_EQ(eng.findWithTag("PlayTag"), nullptr);
    EXPECT_EQ(button.path(), "Canvas/Menu/Play");
}

TEST_F(Lifecycle, InstantiateCopiesComponentsAndRemapsInnerReferences) {
    auto& tmpl = eng.createObject("Tile");
    auto& label = eng.createObject("Label", &tmpl);
    auto& outside = eng.createObject("Outside");
    auto& p = tmpl.addComponent<Probe>();
    p.count = 7;
    p.other = &label;
    auto& q = label.addComponent<Probe>();
    p.peer = &q;
    q.other = &outside;
    // The template is hidden only after its Probes have awoken, so Tile.awake is already in the
    // journal once.
    tmpl.setActive(false);
    auto& holder = eng.createObject("Holder");

    auto& copy = eng.instantiate(tmpl, &holder);
    auto* cp = copy.getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->count, 7);
    EXPECT_EQ(cp->other, copy.find("Label"));  // inside the copy
    EXPECT_EQ(cp->peer, copy.find("Label")->getComponent<Probe>());
    EXPECT_EQ(copy.find("Label")->getComponent<Probe>()->other, &outside);  // outside stays
    // The copy keeps the name Tile, so its awake makes the second entry, with no frame run in
    // between.
    EXPECT_EQ(countOf("Tile.awake"), 2u);  // created at once
    EXPECT_EQ(copy.parent(), &holder);
}

TEST_F(Lifecycle, DestroyDuringUpdateIsSafeAndImmediateForFinds) {
    auto& a = eng.createObject("A");
    auto& b = eng.createObject("B");
    auto& c = eng.createObject("C");
    a.addComponent<Probe>().destroyOnUpdate = &b;
    b.addComponent<Probe>();
    c.addComponent<Probe>().destroyOnUpdate = &a;  // destroys the component that is updating first
    b.setTag("T");
    eng.frame(0.1);
    // Drops the first frame, in which the destruction took place. The two frames that follow give
    // C its two updates and must give B none.
    journal.clear();
    eng.frame(0.1);
    EXPECT_EQ(eng.findPath("A"), nullptr);
    EXPECT_EQ(eng.findPath("B"), nullptr);
    EXPECT_EQ(eng.findWithTag("T"), nullptr);
    eng.frame(0.1);
    EXPECT_EQ(countOf("B.update"), 0u);
    EXPECT_EQ(countOf("C.update"), 2u);
}

TEST_F(Lifecycle, DestroyedComponentLeavesTheTypeIndex) {
    auto& a = eng.createObject("A");
    auto& p = a.addComponent<Probe>();
    // Removes only the component. The object stays, and the checks up to the destroy entry hold
    // before any frame has run.
    eng.destroy(p);
    EXPECT_EQ(eng.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(a.getComponent<Probe>(), nullptr);
    EXPECT_EQ(countOf("A.destroy"), 1u);
    eng.frame(0.1);
    EXPECT_EQ(countOf("A.update"), 0u);
}

}  // namespace
