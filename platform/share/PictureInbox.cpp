/*
 * Queues pictures from outside in order of arrival until the game takes them. A failure travels in
 * the same queue, as an error in place of the bytes, so the taker meets it in its turn.
 */
#include "platform/share/PictureInbox.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

engine::Result<std::string> readFile(const std::string& path) {
    // Opening at the end makes tellg() give the size, so a file that is too large is turned down
    // before any buffer is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in.is_open()) return engine::fail(std::string("cannot open it: ") + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) return engine::fail("cannot read it");
    // Exactly 67108864 bytes still pass; one more is refused.
    if (static_cast<std::size_t>(size) > PictureInbox::kMaxFileBytes)
        return engine::fail(PictureInbox::tooLarge(static_cast<std::uint64_t>(size)));
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank after it was measured fails here, so the zeros that fill the buffer are
    // not delivered as content.
    if (!in.read(bytes.data(), size)) return engine::fail("cannot read it");
    return bytes;
}

}  // namespace

void PictureInbox::deliver(std::string origin, std::string bytes) {
    arrivals_.push_back({std::move(origin), std::move(bytes)});
}

void PictureInbox::deliverFile(const std::string& path, std::string origin) {
    arrivals_.push_back({origin.empty() ? path : std::move(origin), readFile(path)});
}

void PictureInbox::refuse(std::string origin, std::string why) {
    arrivals_.push_back({std::move(origin), engine::fail(std::move(why))});
}

std::string PictureInbox::tooLarge(std::uint64_t bytes) {
    return "it holds " + std::to_string(bytes) + " bytes, beyond the limit of " + std::to_string(kMaxFileBytes);
}

std::optional<PictureInbox::Arrival> PictureInbox::take() {
    if (arrivals_.empty()) return std::nullopt;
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
