/*
 * Checks a PNG completely before giving out any of its text. The header's size is tested first,
 * then one decoder context runs through the pixel rows and the chunks after them, and the text
 * lookup uses that same context last. A failure at any stage ends the read with its reason, while
 * a missing keyword is a success holding an empty optional.
 */
#include "platform/render/PngText.h"

#include <spng.h>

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
    // The second action covers ancillary chunks, text among them: by default the decoder discards
    // a damaged one, which would then look like a missing keyword.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), kMaxPictureSide, kMaxPictureSide);
    // The first limit holds for a single chunk, the second for the total the decoder stores.
    spng_set_chunk_limits(ctx.get(), maxChunkBytes, maxChunkBytes);
    if (int rc = spng_set_png_buffer(ctx.get(), png.data(), png.size())) return spngFailure(rc);
    if (engine::Status rows = readAllRows(ctx.get()); !rows) return engine::fail(rows.error());
    return findText(ctx.get(), keyword, maxTextBytes);
}

}  // namespace render
