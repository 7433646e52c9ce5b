#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class Text;
}

// A label that counts up: it shows `score` every frame and adds one to it. Every counter
// shares the one number, and each new counter starts it again at 989959.
class scoremanager : public engine::ComponentOf<scoremanager> {
public:
    static constexpr const char* kTypeName = "scoremanager";
    static void describe(engine::TypeBuilder<scoremanager>& t);

    static int score;
    engine::Ref<render::Text> text;  // its own object's label, taken when it is created

protected:
    void awake() override;
    void update() override;
};
