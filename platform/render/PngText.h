#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Result.h"

namespace render {

// Reads the text that a PNG file carries under one keyword, for files that come from outside
// the game. The whole file is checked first: it must be one undamaged PNG picture within the
// limits of PictureHeader.h (every chunk's checksum, every row of pixels, on to the end chunk,
// pixel data that inflates to no more than its rows need), decoded a row at a time so that a
// large picture costs one row of memory. Every chunk other
// than the pixels is held to `maxChunkBytes`, so a damaged length cannot make it allocate much.
//
// Gives the text of the file's one iTXt chunk with that keyword, or nothing when it has none;
// fails (with the reason) on anything else: not a PNG, damaged, too large a picture, a chunk
// over the bound, two chunks with the keyword, a text longer than `maxTextBytes`.
engine::Result<std::optional<std::string>> readPngText(std::string_view png, std::string_view keyword,
                                                       std::size_t maxTextBytes, std::size_t maxChunkBytes);

}  // namespace render
