#include "tests/gallery/ChunkFiles.h"

#include <array>

namespace chunkfiles {

namespace {

std::uint32_t readBig(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void writeBig(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xff);
}

}  // namespace

CarriedCharacter girlAnna() {
    CarriedCharacter c;
    c.kind = "Girl";
    c.name = "Anna";
    c.values.resize(CharacterRecord::fields().size());
    for (std::size_t i = 0; i < CharacterRecord::fields().size(); ++i) {
        const CharacterRecord::Field& f = CharacterRecord::fields()[i];
        if (!f.holdsColour)
            c.values[i] = -1;
        else
            c.values[i] = std::string("255255255");
    }
    auto set = [&](std::string_view code, CarriedCharacter::Value v) {
        for (std::size_t i = 0; i < CharacterRecord::fields().size(); ++i)
            if (CharacterRecord::fields()[i].code == code) c.values[i] = v;
    };
    set("P", 2);
    set("PC", std::string("110043002"));
    set("S", 1);
    set("H", 0);
    set("BaseColor", std::string("224172105"));
    return c;
}

CharacterLimits limits() {
    CharacterLimits l;
    l.optionCount = {0, 4, 4, 3, 3, 3, 6, 0, 3, 0, 3, 3, 0, 0, 0};
    l.boyLayerPictures = {3, 2, 1};
    return l;
}

std::string picture(const std::vector<render::PngText>& texts) {
    engine::Texture pixels;
    pixels.width = 8;
    pixels.height = 6;
    pixels.rgba.resize(8 * 6 * 4);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = static_cast<std::uint8_t>(i * 37);
    render::PngEncodeOptions options;
    options.text = texts;
    return render::encodePng(pixels, options).valueOr("");
}

std::string carrying(const CarriedCharacter& character) { return carryingText(CharacterChunk::encode(character)); }

std::string carryingText(const std::string& text) { return picture({{CharacterChunk::kKeyword, text}}); }

std::size_t chunkAt(std::string_view png, std::string_view type) {
    for (std::size_t at = 8; at + 8 <= png.size();) {
        if (png.substr(at + 4, 4) == type) return at;
        at += 12 + readBig(png, at);
    }
    return std::string::npos;
}

std::string flipByte(std::string png, std::size_t at) {
    png[at] = static_cast<char>(png[at] ^ 0x5a);
    return png;
}

std::string setLength(std::string png, std::string_view type, std::uint32_t length) {
    writeBig(png, chunkAt(png, type), length);
    return png;
}

std::string growLength(std::string png, std::string_view type, int by) {
    const std::size_t at = chunkAt(png, type);
    writeBig(png, at, readBig(png, at) + static_cast<std::uint32_t>(by));
    return png;
}

std::string setSize(std::string png, std::uint32_t width, std::uint32_t height) {
    writeBig(png, 16, width);
    writeBig(png, 20, height);
    return png;
}

void fixChecksum(std::string& png, std::size_t chunk) {
    const std::uint32_t length = readBig(png, chunk);
    if (chunk + 12 + length > png.size()) return;
    writeBig(png, chunk + 8 + length, crc32(std::string_view(png).substr(chunk + 4, 4 + length)));
}

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

}  // namespace chunkfiles
