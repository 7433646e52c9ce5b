#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Result.h"

namespace render {

// Every picture the game decodes (its own assets, saved pictures read back) is held to one side
// limit and one pixel budget, checked against the size its header states before any pixel
// memory is taken; what it encodes keeps to the side limit. A damaged or hostile header (a 57-byte file that
// claims 1,000,000 x 16,384 pixels) then costs nothing. The budget is eight times a full-HD
// portrait screen: no picture of the game comes near it.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size a PNG file's header (its signature and IHDR chunk) states; fails when the bytes do
// not begin like a PNG file.
engine::Result<PictureSize> pngHeaderSize(std::string_view bytes);

// Whether a picture of that size may be decoded; if not, why not (for a log line).
engine::Status checkPictureSize(PictureSize size);

}  // namespace render
