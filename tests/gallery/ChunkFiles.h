#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/CharacterChunk.h"
#include "platform/render/Png.h"

// Small PNG files for the tests of pictures that carry a character, and ways to spoil them.
namespace chunkfiles {

// A girl named Anna within limits(): bottoms 2 in "110043002", tops 1, hair 0, skin "224172105".
CarriedCharacter girlAnna();
// Four options of bottoms and tops, three of the other drawn categories, six backgrounds; the
// boy's figure has layers of 3, 2 and 1 pictures.
CharacterLimits limits();

// An 8x6 picture with the texts.
std::string picture(const std::vector<render::PngText>& texts);
// An 8x6 picture that carries the character.
std::string carrying(const CarriedCharacter& character);
// An 8x6 picture with this text in the character's chunk.
std::string carryingText(const std::string& text);

// A 64x64 picture with the texts whose pixel data inflates to `inflated` bytes (zeros), with
// its checksums right: 16,448 bytes are what its rows need.
std::string inflatingTo(const std::vector<render::PngText>& texts, std::uint64_t inflated);

// The offset of the first chunk of that type (at its length field); npos when there is none.
std::size_t chunkAt(std::string_view png, std::string_view type);
std::string flipByte(std::string png, std::size_t at);
std::string setLength(std::string png, std::string_view type, std::uint32_t length);
std::string growLength(std::string png, std::string_view type, int by);
// The header's width and height changed, its checksum left as it was.
std::string setSize(std::string png, std::uint32_t width, std::uint32_t height);
// Writes a chunk's checksum again after its bytes were changed.
void fixChecksum(std::string& png, std::size_t chunk);
std::uint32_t crc32(std::string_view bytes);

}  // namespace chunkfiles
