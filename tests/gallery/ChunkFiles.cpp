/*
 * Builds small PNG files in memory for the tests and spoils them at known places. The pictures
 * come from render::encodePng(); other functions then find a chunk by walking the length fields
 * and overwrite bytes, lengths or sizes in a copy. Checksums go stale that way, which some tests
 * rely on, unless fixChecksum() is called after the last change.
 */
#include "tests/gallery/ChunkFiles.h"

#include <zlib.h>

#include <array>

namespace chunkfiles {

namespace {

std::uint32_t readBig(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended. The bytes 00 00 01 02 give 258.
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
    // 37 is odd, so the 192 bytes of the picture all differ; byte 7 is 259, kept as 3.
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = static_cast<std::uint8_t>(i * 37);
    render::PngEncodeOptions options;
    options.text = texts;
    return render::encodePng(pixels, options).valueOr("");
}

std::string carrying(const CarriedCharacter& character) { return carryingText(CharacterChunk::encode(character)); }

std::string carryingText(const std::string& text) { return picture({{CharacterChunk::kKeyword, text}}); }

std::size_t chunkAt(std::string_view png, std::string_view type) {
    // Chunks start behind the 8-byte signature. Each has 4 bytes of length, 4 of type, its data
    // and 4 of checksum, so after the 13-byte header at 8 the next one is at 33.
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
    // The type has to be in the file, as npos is no place to write to.
    writeBig(png, chunkAt(png, type), length);
    return png;
}

std::string growLength(std::string png, std::string_view type, int by) {
    const std::size_t at = chunkAt(png, type);
    writeBig(png, at, readBig(png, at) + static_cast<std::uint32_t>(by));
    return png;
}

std::string setSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // 8 bytes of signature, 4 of length and 4 of type put the width at 16 and the height at 20.
    writeBig(png, 16, width);
    writeBig(png, 20, height);
    return png;
}

namespace {

// A zlib stream of `bytes` zeros, made of one compressed MiB repeated: each piece ends with a
// full flush, so it stands alone and the stream costs a MiB of compression whatever its length.
std::string zerosStream(std::uint64_t bytes) {
    constexpr std::size_t kPiece = 1 << 20;
    z_stream z{};
    // Negative window bits give raw deflate without zlib header or trailer, so pieces can be
    // joined; both are added by hand below.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string zeros(kPiece, '\0'), out(kPiece, '\0');
    auto pack = [&](std::size_t size, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(size);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        return out.substr(0, out.size() - z.avail_out);
    };
    const std::string piece = pack(kPiece, Z_FULL_FLUSH);
    std::string stream = "\x78\xda";
    for (std::uint64_t left = bytes; left > 0;) {
        if (left >= kPiece) {
            stream += piece;
            left -= kPiece;
        } else {
            // A stream under 1 MiB comes straight here. The piece packed before is not in it, but
            // the full flush has cleared the history, so nothing refers back to it.
            stream += pack(static_cast<std::size_t>(left), Z_FULL_FLUSH);
            left = 0;
        }
    }
    stream += pack(0, Z_FINISH);
    deflateEnd(&z);
    // The Adler-32 of n zeros: 1, and n in its upper half.
    const std::uint32_t adler = static_cast<std::uint32_t>(bytes % 65521) << 16 | 1u;
    std::string tail(4, '\0');
    writeBig(tail, 0, adler);
    return stream + tail;
}

}  // namespace

std::string inflatingTo(const std::vector<render::PngText>& texts, std::uint64_t inflated) {
    engine::Texture pixels;
    pixels.width = pixels.height = 64;
    pixels.rgba.assign(64 * 64 * 4, 0);
    render::PngEncodeOptions options;
    options.text = texts;
    // Rgba fixes a row at 1 + 64 * 4 bytes; in the zeros that replace the rows, the filter byte 0
    // means no filter.
    options.channels = render::PngChannels::Rgba;
    std::string png = render::encodePng(pixels, options).valueOr("");
    const std::size_t idat = chunkAt(png, "IDAT");
    const std::string data = zerosStream(inflated);
    std::string chunk(4, '\0');
    writeBig(chunk, 0, static_cast<std::uint32_t>(data.size()));
    // The four zero bytes at the end hold the place of the checksum, which fixChecksum() writes
    // once the chunk is in the file.
    chunk += "IDAT" + data + std::string(4, '\0');
    png.replace(idat, 12 + readBig(png, idat), chunk);
    fixChecksum(png, idat);
    return png;
}

void fixChecksum(std::string& png, std::size_t chunk) {
    const std::uint32_t length = readBig(png, chunk);
    if (chunk + 12 + length > png.size()) return;
    // The checksum covers the type and the data but not the length field, hence 4 + length bytes
    // from chunk + 4.
    writeBig(png, chunk + 8 + length, crc32(std::string_view(png).substr(chunk + 4, 4 + length)));
}

// The CRC-32 that PNG uses, a byte at a time through a table built at the first call; empty input
// gives 0. zlib.h declares a crc32 too, but inside this namespace the plain name means this one.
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
