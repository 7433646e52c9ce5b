/*
 * Checks that OverlayQueue lets one overlay show at a time. Tests switch panels on and off
 * directly, and the queue sorts out which one stays up when a frame runs, so results are read only
 * after frame(). shown() reads the panels themselves, while current() gives the queue's own
 * answer.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "ui/OverlayQueue.h"

namespace {

// Three overlays, listed in the order A, B, C, all hidden at first.
class Overlays : public ::testing::Test {
protected:
    Overlays() {
        app::registerComponents(registry);
        engine::GameObject& root = eng.createObject("Canvas");
        for (const char* name : {"A", "B", "C"}) {
            panels.push_back(&eng.createObject(name, &root));
            panels.back()->setActive(false);
        }
        queue = &root.addComponent<OverlayQueue>();
        queue->overlays.assign(panels.begin(), panels.end());
        frame();
    }
    void frame() { eng.frame(1.0 / 60); }
    std::string shown() const {
        std::string out;
        for (engine::GameObject* p : panels)
            if (p->activeSelf()) out += p->name();
        return out;
    }
    void show(int i, bool on = true) { panels[static_cast<std::size_t>(i)]->setActive(on); }

    // The engine is constructed from the log and the registry, so both must be declared before it;
    // they also outlive it.
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine eng{log, registry, DRESSUP_ASSETS_DIR};
    std::vector<engine::GameObject*> panels;
    OverlayQueue* queue = nullptr;
};

TEST_F(Overlays, TwoShownInOneFrameComeOneAfterTheOtherInListOrder) {
    // B is switched on before A, so A coming first proves that list order decides within a frame.
    show(1);
    show(0);
    frame();
    EXPECT_EQ(shown(), "A");
    EXPECT_EQ(queue->current(), panels[0]);
    show(0, false);  // its button closes it
    frame();
    EXPECT_EQ(shown(), "B");
    show(1, false);
    frame();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(queue->current(), nullptr);
}

TEST_F(Overlays, OneShownLaterWaitsForTheOneUpEvenWhenListedFirst) {
    show(2);
    frame();
    show(0);
    show(1);
    frame();
    EXPECT_EQ(shown(), "C");
    // Shown again while it waits (a repeating check): it keeps its place and comes once.
    show(1);
    frame();
    EXPECT_EQ(shown(), "C");
    show(2, false);
    frame();
    EXPECT_EQ(shown(), "A");
    show(0, false);
    frame();
    EXPECT_EQ(shown(), "B");
    show(1, false);
    frame();
    EXPECT_EQ(shown(), "");
}

TEST_F(Overlays, AWaitingOverlayThatIsDestroyedIsDropped) {
    show(0);
    show(1);
    frame();
    // The panels list still holds the destroyed B, so shown(), which reads every panel, must not
    // be called from here on.
    eng.destroy(*panels[1]);
    show(0, false);
    frame();
    EXPECT_EQ(queue->current(), nullptr);
    show(2);
    frame();
    EXPECT_EQ(queue->current(), panels[2]);
}

}  // namespace
