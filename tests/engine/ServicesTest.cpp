/*
 * Covers what components rely on when something they ask for is not there. Services are registered
 * with the engine by type and looked up through a component, and a missing one gives null and a
 * single log line. Lists of object references are read through helpers that treat a bad index, an
 * empty slot and a destroyed object alike.
 */
#include <gtest/gtest.h>

#include "platform/engine/ObjectList.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempAssets.h"

using namespace enginetest;

namespace {

// Two local types serve as services: this one is provided and later withdrawn, while Printer is
// never provided.
struct Clock {
    int ticks = 7;
};
struct Printer {};

// Members are built from top to bottom, and each of the last three needs one before it: the engine
// the log and assets, the object the engine, the probe the object.
class Services : public ::testing::Test {
protected:
    engine::Log log{false};
    TempAssets assets;
    engine::Engine eng{log, testRegistry(), assets.dir()};
    engine::GameObject& object = eng.createObject("Holder");
    Probe& probe = object.addComponent<Probe>();
};

TEST_F(Services, AMissingServiceIsLoggedOnceNamingTheComponentAndTheService) {
    Clock clock;
    eng.provide<Clock>(&clock);
    EXPECT_EQ(probe.service<Clock>(), &clock);
    EXPECT_EQ(log.size(), 0u) << "a service that is there says nothing";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probe.service<Printer>(), nullptr);
    ASSERT_EQ(log.size(), 1u) << "one line, however often it is asked for";
    const std::string line = log.lines().front();
    EXPECT_NE(line.find("Probe"), std::string::npos) << line;
    EXPECT_NE(line.find("Printer"), std::string::npos) << line;
    // Another service the same component lacks is a line of its own.
    eng.provide<Clock>(nullptr);
    // Providing null withdraws the service. Its absence is reported separately from Printer's,
    // which makes the second line.
    EXPECT_EQ(probe.service<Clock>(), nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Services, ReferencedObjectsAndListEntriesThatAreMissingAreLeftAlone) {
    engine::GameObject& a = eng.createObject("A");
    engine::GameObject& b = eng.createObject("B");
    // The empty slot in the middle keeps its index, so b is entry 2. It also makes setAllActive()
    // step over a null.
    const std::vector<engine::ObjectRef> list{&a, nullptr, &b};
    EXPECT_EQ(engine::entry(list, 0), &a);
    EXPECT_EQ(engine::entry(list, 2), &b);
    for (int outside : {-1, 3, 1000}) EXPECT_EQ(engine::entry(list, outside), nullptr) << outside;
    EXPECT_EQ(engine::entry(list, 1), nullptr);

    engine::setAllActive(list, false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    engine::setActive(engine::entry(list, 5), true);  // nothing there: nothing happens
    engine::setActive(&b, true);
    EXPECT_TRUE(b.activeSelf());
    eng.destroy(a);
    // The frame lets the destruction run its course before the list is read again. The list itself
    // was not changed.
    eng.frame(0.0);
    EXPECT_EQ(engine::entry(list, 0), nullptr) << "a destroyed object reads as an empty entry";
}

}  // namespace
