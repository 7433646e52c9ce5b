#include "ui/HomePanel.h"

#include "platform/engine/Engine.h"

void HomePanel::describe(engine::TypeBuilder<HomePanel>& t) { t.method("StartGame", &HomePanel::StartGame); }

void HomePanel::start() { invoke("StartGame", 1.0); }

void HomePanel::StartGame() { engine().loadScene("Main"); }
