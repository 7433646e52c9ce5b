#include "ui/MainPanel.h"

#include "platform/engine/Engine.h"
#include "platform/input/PointerInput.h"

namespace {
constexpr double kCheckEvery = 5.0;
constexpr double kHandShownFor = 2.8;
}  // namespace

void MainPanel::describe(engine::TypeBuilder<MainPanel>& t) {
    t.field("hand", &MainPanel::hand)
        .field("isHand", &MainPanel::isHand)
        .method("handDisabble", &MainPanel::handDisabble)
        .routine("CheckHand", &MainPanel::CheckHand);
}

void MainPanel::start() { startRoutine("CheckHand"); }

void MainPanel::update() {
    auto* pointer = service<input::PointerInput>();
    if (pointer && pointer->pressedThisFrame()) isHand = false;
}

void MainPanel::handDisabble() {
    if (hand) hand->setActive(false);
}

// Each check starts the next one by name, so the hint goes on for as long as the menu is shown.
engine::Routine MainPanel::CheckHand() {
    co_await engine::seconds(kCheckEvery);
    if (isHand) {
        if (hand) hand->setActive(true);
        invoke("handDisabble", kHandShownFor);
    } else {
        isHand = true;
        handDisabble();
    }
    startRoutine("CheckHand");
}
