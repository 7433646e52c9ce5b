/*
 * Queues pictures, or the reasons they could not be read, in the order they came. Both delivering
 * calls and refuse() append at the back and take() removes from the front, so a failed picture
 * keeps its place among the others.
 */
#include "platform/share/PictureInbox.h"

namespace platform {

void PictureInbox::deliver(std::string origin, std::string bytes) {
    arrivals_.push_back({std::move(origin), std::move(bytes)});
}

void PictureInbox::deliverFile(const std::string& path, std::string origin) {
    arrivals_.push_back({origin.empty() ? path : std::move(origin), Storage::readRegularFile(path, kMaxFileBytes)});
}

void PictureInbox::refuse(std::string origin, std::string why) {
    arrivals_.push_back({std::move(origin), engine::fail(std::move(why))});
}

std::string PictureInbox::tooLarge(std::uint64_t bytes) { return Storage::tooLarge(bytes, kMaxFileBytes); }

std::optional<PictureInbox::Arrival> PictureInbox::take() {
    if (arrivals_.empty()) return std::nullopt;
    // Moved out before the pop, which destroys the front element.
    Arrival next = std::move(arrivals_.front());
    arrivals_.pop_front();
    return next;
}

bool PictureInbox::choose() {
    if (!chooser_) return false;
    chooser_();
    return true;
}

}  // namespace platform
