#pragma once

#include <string>

#include "platform/engine/TypeBuilder.h"

namespace input {
class InputField;
}
namespace render {
class Text;
}

// The name panel's answer to a name it will not take, on the warning object it shows: the name
// box turns red and shakes, so that a child sees it, and a short text says why for the parent.
// It all goes as soon as the typed name changes, or when the panel closes.
class NameRefusal : public engine::ComponentOf<NameRefusal> {
public:
    static constexpr const char* kTypeName = "NameRefusal";
    static void describe(engine::TypeBuilder<NameRefusal>& t);

    engine::ObjectRef box;                 // the name box: tinted and shaken
    engine::Ref<input::InputField> field;  // whose text is watched
    engine::Ref<render::Text> message;     // the reason, for the parent
    engine::Color refusedColour{230, 40, 60, 255};

    static constexpr double kShakeSeconds = 0.45;

    // Shows the warning with the reason; the box turns red and shakes, and its field has the
    // keyboard (and the caret) again.
    void Refuse(const std::string& reason);
    bool refused() const { return refused_; }

protected:
    void update() override;
    void onDisable() override;

private:
    void clear();
    void placeBox(float offset);

    bool refused_ = false;
    std::string refusedText_;
    double shakeStart_ = 0;
    float boxX_ = 0;
    engine::Color boxColour_;
};
