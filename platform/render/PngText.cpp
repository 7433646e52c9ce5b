#include "platform/render/PngText.h"

#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/PictureHeader.h"

namespace render {

namespace {

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

engine::Failure spngFailure(int code) {
    if (code == SPNG_ECHUNK_LIMITS) return engine::fail("a chunk of the file is beyond the size allowed");
    return engine::fail(std::string("damaged PNG file: ") + spng_strerror(code));
}

std::uint64_t channelsOf(std::uint8_t colourType) {
    switch (colourType) {
        case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
        default: return 1;  // grey, palette
    }
}

// The bytes the pixels of a picture of that header inflate to: each row's filter byte and
// pixels, for the one image or each of the seven passes of an interlaced one.
std::uint64_t inflatedBytes(const spng_ihdr& ihdr) {
    const std::uint64_t bits = channelsOf(ihdr.color_type) * ihdr.bit_depth;
    auto image = [bits](std::uint64_t width, std::uint64_t height) {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bits + 7) / 8);
    };
    if (ihdr.interlace_method == SPNG_INTERLACE_NONE) return image(ihdr.width, ihdr.height);
    struct Pass {
        std::uint64_t x, y, dx, dy;
    };
    constexpr Pass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& p : kPasses) {
        const std::uint64_t w = ihdr.width > p.x ? (ihdr.width - p.x + p.dx - 1) / p.dx : 0;
        const std::uint64_t h = ihdr.height > p.y ? (ihdr.height - p.y + p.dy - 1) / p.dy : 0;
        total += image(w, h);
    }
    return total;
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The decoder stops at the last row and passes over whatever more the pixel data inflates to,
// so a small picture could carry a gigabyte of it ("a 64x64 picture" that costs a minute to
// read): the data is inflated once more, to one byte past what the header needs, and refused
// when there is that byte. The chunks' layout is already checked.
engine::Status checkInflatedSize(std::string_view png, const spng_ihdr& ihdr) {
    const std::uint64_t needed = inflatedBytes(ihdr);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return engine::fail("PNG decoder: out of memory");
    std::vector<unsigned char> out(1 << 16);
    std::uint64_t total = 0;
    int rc = Z_OK;
    constexpr std::size_t kSignature = 8;
    for (std::size_t at = kSignature; rc == Z_OK && total <= needed && at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IEND" || at + 12 + std::uint64_t{length} > png.size()) break;
        if (type == "IDAT") {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.data() + at + 8));
            stream.avail_in = length;
            while (rc == Z_OK && total <= needed && (stream.avail_in > 0 || stream.avail_out == 0)) {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                rc = inflate(&stream, Z_NO_FLUSH);
                total += out.size() - stream.avail_out;
                if (rc == Z_BUF_ERROR) rc = Z_OK;  // no progress: this chunk is used up
                if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
            }
        }
        at += 12 + std::size_t{length};
    }
    inflateEnd(&stream);
    if (total > needed)
        return engine::fail("its pixel data inflates to more than the " + std::to_string(needed) + " bytes a " +
                            std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) + " picture needs");
    if (rc != Z_OK && rc != Z_STREAM_END) return engine::fail("damaged PNG file: its pixel data does not inflate");
    return {};
}

// Decodes every row into one row's buffer: checks the pixels without keeping them.
engine::Status readAllRows(spng_ctx* ctx) {
    std::size_t size = 0;
    // The size is for the whole picture and only serves to derive a row: 1080x1920 gives 8294400
    // bytes, over 1920 rows 4320 each.
    if (int rc = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size)) return spngFailure(rc);
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx, &ihdr)) return spngFailure(rc);
    // Progressive mode takes no output buffer here; it only prepares the decoder for the row calls
    // below.
    if (int rc = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_PROGRESSIVE))
        return spngFailure(rc);
    std::vector<unsigned char> row(size / ihdr.height);
    for (;;) {
        const int rc = spng_decode_row(ctx, row.data(), row.size());
        // The end-of-image code is nonzero and arrives with the last row, so it must be tested
        // before the general failure.
        if (rc == SPNG_EOI) break;
        if (rc) return spngFailure(rc);
    }
    // Reading on to the end chunk tells a whole file from one cut after its pixels.
    if (int rc = spng_decode_chunks(ctx)) return spngFailure(rc);
    return {};
}

engine::Result<std::optional<std::string>> findText(spng_ctx* ctx, std::string_view keyword, std::size_t maxTextBytes) {
    std::uint32_t count = 0;
    // With a null array the call only reports how many texts there are, which sizes the vector for
    // the second call.
    const int rc = spng_get_text(ctx, nullptr, &count);
    if (rc == SPNG_ECHUNKAVAIL || count == 0) return std::optional<std::string>();
    if (rc) return spngFailure(rc);
    std::vector<spng_text> texts(count);
    if (int got = spng_get_text(ctx, texts.data(), &count)) return spngFailure(got);
    std::optional<std::string> found;
    for (const spng_text& t : texts) {
        if (t.type != SPNG_ITXT || keyword != t.keyword) continue;
        if (found) return engine::fail("the file holds more than one \"" + std::string(keyword) + "\" chunk");
        if (t.length > maxTextBytes)
            return engine::fail("its \"" + std::string(keyword) + "\" chunk holds " + std::to_string(t.length) +
                                " bytes, beyond the limit of " + std::to_string(maxTextBytes));
        // Copied out because the decoder context owns the text and is freed when readPngText
        // returns.
        found.emplace(t.text, t.length);
    }
    return found;
}

}  // namespace

engine::Result<std::optional<std::string>> readPngText(std::string_view png, std::string_view keyword,
                                                       std::size_t maxTextBytes, std::size_t maxChunkBytes) {
    const engine::Result<PictureSize> size = pngHeaderSize(png);
    if (!size) return engine::fail(size.error());
    if (engine::Status fits = checkPictureSize(*size); !fits) return engine::fail(fits.error());

    Context ctx(spng_ctx_new(0));
    if (!ctx) return engine::fail("PNG decoder: out of memory");
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), kMaxPictureSide, kMaxPictureSide);
    spng_set_chunk_limits(ctx.get(), maxChunkBytes, maxChunkBytes);
    if (int rc = spng_set_png_buffer(ctx.get(), png.data(), png.size())) return spngFailure(rc);
    if (engine::Status rows = readAllRows(ctx.get()); !rows) return engine::fail(rows.error());
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return spngFailure(rc);
    if (engine::Status inflated = checkInflatedSize(png, ihdr); !inflated) return engine::fail(inflated.error());
    return findText(ctx.get(), keyword, maxTextBytes);
}

}  // namespace render
