#include "gallery/LoadGallery.h"

#include "platform/engine/Engine.h"

void LoadGallery::describe(engine::TypeBuilder<LoadGallery>& t) {
    t.field("loadingSteps", &LoadGallery::loadingSteps).method("MainCalling", &LoadGallery::MainCalling);
}

void LoadGallery::start() {
    engine::AppSettings& settings = engine().settings();
    settings.targetFrameRate = 60;
    settings.sleepTimeout = engine::AppSettings::kNeverSleep;
}

void LoadGallery::MainCalling() { ++loadingSteps; }
