#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

// Where the time of one frame went, measured on the real clock: the engine's phases, the
// renderer's picture work, and the slowest single item (a call into game code, a picture's
// upload). A frame that takes
// too long (the browser measures every frame) can then say what it was doing. Reset at the
// start of every frame; main thread only.
class FrameCosts {
public:
    enum class Part {
        Starts,         // components' start()
        Input,          // input hooks
        Updates,        // components' update()
        Calls,          // routines and delayed calls
        LateUpdate,
        Draw,           // the renderer, with the parts below
        EndOfFrame,
        SceneLoad,      // a new scene's objects made and attached
        PictureWait,    // waiting for the decoder and decoding on the frame (a frame that must be whole)
        PictureUpload,  // decoded pictures made into textures
        PixelsUpload,   // run-time pixels (captures, thumbnails) made into textures
        Text,           // labels drawn into textures
        ReadPixels,     // frames read back (captures, shots)
        Count
    };
    using Clock = std::chrono::steady_clock;

    void reset();
    void add(Part part, Clock::duration spent);
    // One item of work (`what`.`how`: a component's type and method, a picture and "upload"),
    // kept when it is the slowest of the frame so far.
    void item(const std::string& what, const char* how, Clock::duration spent);

    double ms(Part part) const { return toMs(spent_[index(part)]); }
    int count(Part part) const { return counts_[index(part)]; }
    const std::string& slowest() const { return slowestItem_; }
    double slowestMs() const { return toMs(slowest_); }

    // The parts that took any time, as a JSON object: {"draw":12.3,"pictureUpload":[4.1,3],...}
    // (the renderer's parts carry how many times they ran), with "slowest": [item, ms].
    std::string json() const;
    static const char* nameOf(Part part);

    // Adds the time from its making to its end to `part` (nothing when `costs` is null); with
    // an item's name, also offers it as the frame's slowest item (`item`.upload).
    class Scope {
    public:
        Scope(FrameCosts* costs, Part part, const std::string* item = nullptr)
            : costs_(costs), part_(part), item_(item), start_(costs ? Clock::now() : Clock::time_point{}) {}
        ~Scope() {
            if (!costs_) return;
            const Clock::duration spent = Clock::now() - start_;
            costs_->add(part_, spent);
            if (item_) costs_->item(*item_, "upload", spent);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameCosts* costs_;
        Part part_;
        const std::string* item_;
        Clock::time_point start_;
    };

private:
    static constexpr std::size_t index(Part part) { return static_cast<std::size_t>(part); }
    static double toMs(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    std::array<Clock::duration, static_cast<std::size_t>(Part::Count)> spent_{};
    std::array<int, static_cast<std::size_t>(Part::Count)> counts_{};
    Clock::duration slowest_{};
    std::string slowestItem_;
};

}  // namespace engine
