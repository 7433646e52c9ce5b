#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class FrameHooks;
}  // namespace engine
namespace render {
class Text;
}

namespace platform {

// A short note over the game that says what became of a share, as a desktop's own notice would:
// where the picture went, or that it could not be copied. A view of its own ("ShareNotice": a
// canvas marked overGame, so never in a capture), kept across scene loads, sized with the game's
// canvas; it goes by itself after kSeconds of game time and takes no taps. Main thread only.
// Destroy it before the engine: it removes its view.
class ShareNotice {
public:
    static constexpr double kSeconds = 3.0;
    static constexpr int kSortingOrder = 29000;  // over the game, under a full-screen ad

    explicit ShareNotice(engine::Engine& engine);
    ~ShareNotice();
    ShareNotice(const ShareNotice&) = delete;
    ShareNotice& operator=(const ShareNotice&) = delete;

    void show(const std::string& text);
    bool showing() const { return remaining_ > 0; }

private:
    void build();
    void tick();

    engine::Engine& engine_;
    engine::ObjectRef view_;
    engine::Ref<render::Text> text_;
    double remaining_ = 0;
    std::unique_ptr<engine::FrameHooks> hooks_;
};

}  // namespace platform
