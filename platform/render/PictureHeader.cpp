/*
 * Reads a picture's size from the first 24 bytes of a PNG file and judges whether a size may be
 * decoded. The two steps are separate, so a size read by other means can be checked against the
 * same limits.
 */
#include "platform/render/PictureHeader.h"

namespace render {

namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and
    // would overwrite the higher bytes.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::string pixels(PictureSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) + " pixels";
}

}  // namespace

engine::Result<PictureSize> pngHeaderSize(std::string_view bytes) {
    // Signature (8 bytes), then the IHDR chunk: length 13, type, width and height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return engine::fail("not a PNG file");
    return PictureSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

engine::Status checkPictureSize(PictureSize size) {
    if (size.width <= 0 || size.height <= 0) return engine::fail("a picture of " + pixels(size) + " is empty");
    if (size.width > kMaxPictureSide || size.height > kMaxPictureSide)
        return engine::fail(pixels(size) + " is beyond the limit of " + std::to_string(kMaxPictureSide) +
                            " pixels a side");
    // The side limits come first, so this product cannot overflow. 16384x1024 just meets the
    // budget, while 16384x16384 passes the side check and fails here.
    if (size.width * size.height > kMaxPicturePixels)
        return engine::fail(pixels(size) + " is beyond the limit of " + std::to_string(kMaxPicturePixels) +
                            " pixels a picture");
    return {};
}

}  // namespace render
