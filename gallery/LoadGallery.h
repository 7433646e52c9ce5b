#pragma once

#include "platform/engine/TypeBuilder.h"

// Fills the gallery list step by step. At its start it sets the frame rate and keeps the screen
// awake for the whole session.
class LoadGallery : public engine::ComponentOf<LoadGallery> {
public:
    static constexpr const char* kTypeName = "LoadGallery";
    static void describe(engine::TypeBuilder<LoadGallery>& t);

    // Loading steps requested so far.
    int loadingSteps = 0;

    // One loading step of the gallery list; counted in loadingSteps.
    void MainCalling();

protected:
    void start() override;
};
