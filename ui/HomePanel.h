#pragma once

#include "platform/engine/TypeBuilder.h"

// The opening screen: one second after it is first shown, the editing scene "Main" replaces it.
class HomePanel : public engine::ComponentOf<HomePanel> {
public:
    static constexpr const char* kTypeName = "HomePanel";
    static void describe(engine::TypeBuilder<HomePanel>& t);

    // Loads "Main" in place of every scene loaded.
    void StartGame();

protected:
    void start() override;
};
