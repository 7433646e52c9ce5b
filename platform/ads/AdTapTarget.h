#pragma once

#include <functional>

#include "platform/engine/TypeBuilder.h"

namespace ads {

// A part of a shown ad that the viewer can tap (the close control, the ad itself): a tap runs
// what the network set.
class AdTapTarget : public engine::ComponentOf<AdTapTarget> {
public:
    static constexpr const char* kTypeName = "AdTapTarget";
    static void describe(engine::TypeBuilder<AdTapTarget>&) {}

    std::function<void()> onTap;

    bool receivesPointer() const override { return true; }
    void onPointerClick(const engine::PointerEvent&) override {
        // Copied: the tap may remove this very control.
        if (auto tap = onTap) tap();
    }
};

}  // namespace ads
