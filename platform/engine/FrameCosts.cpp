/*
 * Adds up the time and the number of runs of each part of a frame, remembers the slowest single
 * item, and prints both as compact JSON. The sums grow until reset, so without a reset between
 * frames the report would cover several of them.
 */
#include "platform/engine/FrameCosts.h"

#include <cstdio>

namespace engine {

namespace {

// A JSON string of a name (picture file names and type names: no control characters).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void FrameCosts::reset() {
    spent_.fill(Clock::duration::zero());
    counts_.fill(0);
    slowest_ = Clock::duration::zero();
    slowestItem_.clear();
}

void FrameCosts::add(Part part, Clock::duration spent) {
    spent_[index(part)] += spent;
    ++counts_[index(part)];
}

void FrameCosts::item(const std::string& what, const char* how, Clock::duration spent) {
    // An empty name means no item yet, so the first one is taken even at zero time. On a tie the
    // earlier item stays.
    if (!slowestItem_.empty() && spent <= slowest_) return;
    slowest_ = spent;
    slowestItem_ = what + "." + how;
}

const char* FrameCosts::nameOf(Part part) {
    switch (part) {
        case Part::Starts: return "starts";
        case Part::Input: return "input";
        case Part::Updates: return "updates";
        case Part::Calls: return "calls";
        case Part::LateUpdate: return "lateUpdate";
        case Part::Draw: return "draw";
        case Part::EndOfFrame: return "endOfFrame";
        case Part::SceneLoad: return "sceneLoad";
        case Part::PictureWait: return "pictureWait";
        case Part::PictureUpload: return "pictureUpload";
        case Part::PixelsUpload: return "pixelsUpload";
        case Part::Text: return "text";
        case Part::ReadPixels: return "readPixels";
        case Part::Count: break;
    }
    return "?";
}

std::string FrameCosts::json() const {
    std::string out = "{";
    char number[48];
    for (std::size_t i = 0; i < spent_.size(); ++i) {
        const Part part = static_cast<Part>(i);
        const double spent = ms(part);
        // Anything less would print as 0.0, so it is left out.
        if (spent < 0.05) continue;
        // Phases run once a frame; the renderer's parts say how many times they ran.
        const bool once = part <= Part::SceneLoad;
        // Depends on the order of Part: a new phase belongs before SceneLoad, a counted part after
        // it.
        if (once)
            std::snprintf(number, sizeof number, "%.1f", spent);
        else
            std::snprintf(number, sizeof number, "[%.1f,%d]", spent, counts_[i]);
        // A length above 1 means an entry already follows the opening brace, so a comma is due.
        out += (out.size() > 1 ? ",\"" : "\"") + std::string(nameOf(part)) + "\":" + number;
    }
    if (!slowestItem_.empty()) {
        std::snprintf(number, sizeof number, "%.1f", slowestMs());
        out += (out.size() > 1 ? "," : "") + std::string("\"slowest\":[") + quoted(slowestItem_) + "," + number + "]";
    }
    return out + "}";
}

}  // namespace engine
