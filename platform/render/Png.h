#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Result.h"

namespace render {

// zlib level for pictures the game writes while it runs (captures). Together with unfiltered
// rows (below), level 2 encodes a full 1080x1920 frame of the game several times faster than
// libpng's defaults for a few percent more bytes; bench_render measures both side by side.
inline constexpr int kFastPngLevel = 2;

// Which channels the file keeps. A captured frame is opaque, so it can drop alpha: a quarter
// less data to filter and compress.
enum class PngChannels { Rgba, Rgb };

// Row filters. Trying every filter on every row (the usual default) costs most of the encode
// time, and on the game's flat-coloured frames it buys almost nothing: unfiltered rows give
// files within a few percent of the adaptive ones. Photographs would be another matter.
enum class PngRowFilter { Adaptive, None };

// A text chunk written into the file, uncompressed (iTXt: UTF-8 text, a Latin-1 keyword of 1 to
// 79 characters).
struct PngText {
    std::string keyword;
    std::string text;
};

struct PngEncodeOptions {
    int zlibLevel = kFastPngLevel;  // 0..9
    PngChannels channels = PngChannels::Rgba;
    PngRowFilter filter = PngRowFilter::Adaptive;
    // Written ahead of the pixels.
    std::vector<PngText> text;
};

// Encodes tightly packed RGBA8 pixels (top row first) as the bytes of a PNG file; fails when
// the size is impossible or the encoder fails.
engine::Result<std::string> encodePng(const std::uint8_t* rgba, int width, int height,
                                      const PngEncodeOptions& options = {});
engine::Result<std::string> encodePng(const engine::Texture& texture, const PngEncodeOptions& options = {});

// Decodes a PNG file (any colour type and depth) into the texture, which takes the picture's
// size and RGBA8 pixels and is touched so that the renderer uploads it again. Empty, truncated,
// corrupt (a bad checksum included) or oversized data (beyond the limits of PictureHeader.h,
// refused before any pixel memory is taken) fails and leaves the texture exactly as it was.
engine::Status decodePng(std::string_view bytes, engine::Texture& into);

}  // namespace render
