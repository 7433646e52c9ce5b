#pragma once

#include "platform/engine/TypeBuilder.h"

// A button handler that applies the option number it is given, through the editor's
// Replacement.
class SelectionImage : public engine::ComponentOf<SelectionImage> {
public:
    static constexpr const char* kTypeName = "SelectionImage";
    static void describe(engine::TypeBuilder<SelectionImage>& t);

    void OnClickButton(int myNumber);

protected:
    void start() override;

private:
    engine::ObjectRef gameManager_;
};
