#include "ui/HomePanel.h"

#include "platform/engine/Engine.h"

void HomePanel::describe(engine::TypeBuilder<HomePanel>& t) { t.method("StartGame", &HomePanel::StartGame); }

// The editing scene's layout is read during the second it waits, so that loading it then only
// builds it.
void HomePanel::start() {
    engine().prepareScene("Main");
    invoke("StartGame", 1.0);
}

// A refused layout is logged by the engine, and the opening screen stays.
void HomePanel::StartGame() { static_cast<void>(engine().loadScene("Main")); }
