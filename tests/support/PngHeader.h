#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string pngBe32(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

// A PNG chunk with its length and checksum.
inline std::string pngChunk(const std::string& type, const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char b : type + data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return pngBe32(static_cast<std::uint32_t>(data.size())) + type + data + pngBe32(crc ^ 0xffffffffu);
}

inline std::string pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType) {
    const std::string fields{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", pngBe32(width) + pngBe32(height) + fields);
}

// The start of a PNG file whose header claims width x height pixels, with valid checksums, so
// that a decoder trusts the header and would take memory for all the pixels it claims.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    return pngHeader(width, height, 8, 6) + pngChunk("IEND", "");  // 8-bit RGBA, no interlace
}

// A whole PNG file of any colour type and bit depth: `rows` is the image data before
// compression (each row its filter byte, then its packed samples), kept in stored deflate blocks;
// `palette` and `transparency` become PLTE and tRNS when given.
inline std::string pngOf(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                         const std::string& rows, const std::string& palette = "",
                         const std::string& transparency = "") {
    std::string zlib("\x78\x01", 2);
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : rows) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at == 0 || at < rows.size(); at += 65535) {
        const std::string block = rows.substr(at, 65535);
        const auto length = static_cast<std::uint16_t>(block.size());
        const bool last = at + block.size() >= rows.size();
        zlib += std::string{static_cast<char>(last ? 1 : 0), static_cast<char>(length & 0xff),
                            static_cast<char>(length >> 8), static_cast<char>(~length & 0xff),
                            static_cast<char>((~length >> 8) & 0xff)} +
                block;
    }
    zlib += pngBe32((b << 16) | a);
    std::string png = pngHeader(width, height, bitDepth, colourType);
    if (!palette.empty()) png += pngChunk("PLTE", palette);
    if (!transparency.empty()) png += pngChunk("tRNS", transparency);
    return png + pngChunk("IDAT", zlib) + pngChunk("IEND", "");
}

}  // namespace testsupport
