/*
 * Checks how the time of a frame is added up by part, how the slowest single item is kept, and how
 * both are written as JSON. The first two tests feed FrameCosts by hand; the last one runs a real
 * engine and reads the costs after each frame.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/FrameCosts.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempAssets.h"

using namespace std::chrono_literals;
using engine::FrameCosts;
using Part = FrameCosts::Part;

TEST(FrameCosts, SaysWhereTheTimeWentAndKeepsTheSlowestItem) {
    FrameCosts costs;
    costs.add(Part::Draw, 12300us);
    // Two adds to one part sum up: 3000us + 1100us gives 4.1 ms with a count of 2.
    costs.add(Part::PictureUpload, 3000us);
    costs.add(Part::PictureUpload, 1100us);
    costs.add(Part::Input, 10us);  // too little to show
    // The slowest item goes from 4 ms to 9 ms, and the later 1 ms must not replace it.
    costs.item("CanvasController", "start", 4ms);
    costs.item("pictures/girl/hair2.png", "upload", 9ms);
    costs.item("Probe", "update", 1ms);  // slower ones came first

    EXPECT_DOUBLE_EQ(costs.ms(Part::PictureUpload), 4.1);
    EXPECT_EQ(costs.count(Part::PictureUpload), 2);
    EXPECT_EQ(costs.slowest(), "pictures/girl/hair2.png.upload");
    // A part added once is a bare number, one added twice is a pair of milliseconds and count.
    // Input's 0.01 ms is left out.
    EXPECT_EQ(costs.json(), R"({"draw":12.3,"pictureUpload":[4.1,2],"slowest":["pictures/girl/hair2.png.upload",9.0]})");

    costs.reset();
    EXPECT_EQ(costs.json(), "{}");
    EXPECT_EQ(costs.count(Part::PictureUpload), 0);
}

TEST(FrameCosts, ScopeAddsItsTimeOnlyWhenThereAreCosts) {
    FrameCosts costs;
    // The scopes sit in their own braces so that they have ended before the count is read.
    const std::string picture = "a.png";
    { FrameCosts::Scope timed(&costs, Part::PictureUpload, &picture); }
    { FrameCosts::Scope timed(nullptr, Part::PictureUpload); }
    EXPECT_EQ(costs.count(Part::PictureUpload), 1);
    EXPECT_EQ(costs.slowest(), "a.png.upload");
}

TEST(FrameCosts, EachFrameOfTheEngineStartsAfreshAndNamesItsSlowestCall) {
    engine::Log log{false};
    enginetest::TempAssets assets;
    std::vector<std::string> journal;
    enginetest::Probe::journal = &journal;
    engine::Engine eng{log, enginetest::testRegistry(), assets.dir()};
    eng.createObject("A").addComponent<enginetest::Probe>();
    eng.frame(1.0 / 60);
    EXPECT_EQ(eng.frameCosts().slowest(), "") << "calls are not timed one by one unless asked";
    EXPECT_EQ(eng.frameCosts().count(Part::Updates), 1) << "the phases are";
    eng.timeEachCall(true);
    eng.createObject("B").addComponent<enginetest::Probe>();
    eng.frame(1.0 / 60);
    // A component's start or update, whichever took longer.
    EXPECT_TRUE(eng.frameCosts().slowest() == "Probe.start" || eng.frameCosts().slowest() == "Probe.update")
        << eng.frameCosts().slowest();
    // Only B starts in this second frame, and a count of 1 for Draw shows that the first frame's
    // draw was dropped.
    EXPECT_EQ(eng.frameCosts().count(Part::Starts), 1);
    EXPECT_EQ(eng.frameCosts().count(Part::Draw), 1);

    // Both probes have started by now, so only an update can be the slowest call.
    eng.frame(1.0 / 60);
    EXPECT_EQ(eng.frameCosts().slowest(), "Probe.update");
    EXPECT_EQ(eng.frameCosts().count(Part::SceneLoad), 0);
    // The pointer is static and would otherwise outlive the local vector.
    enginetest::Probe::journal = nullptr;
}
