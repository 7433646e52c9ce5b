/*
 * Encodes RGBA pixels to PNG bytes in memory and decodes PNG bytes to RGBA, using libspng.
 * Encoding sets the header, options and texts on a context, then compresses the whole image in one
 * call and copies the result out. Decoding sets its limits first, checks the stated size before
 * reserving pixel memory, and fills the caller's texture only after the whole file has been read.
 * Library errors come back as failures that carry libspng's own text.
 */
#include "platform/render/Png.h"

#include <spng.h>

#include "platform/render/PictureHeader.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace render {

namespace {

// Frees the context on every return path, including the early failures.
struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

engine::Failure failSpng(const char* what, int code) {
    return engine::fail(std::string(what) + ": " + spng_strerror(code));
}

// Repacks RGBA rows as RGB for an opaque picture.
std::vector<std::uint8_t> dropAlpha(const std::uint8_t* rgba, std::size_t pixels) {
    // Three bytes are kept of every four, so a 2x2 picture goes from 16 bytes to 12. The alpha is
    // dropped without blending, so the colours stay as they are.
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return rgb;
}

// libspng may keep pointers into the chunks and the texts until the file is encoded, so the
// caller keeps both alive until then.
engine::Status setText(spng_ctx* ctx, const std::vector<PngText>& texts, std::vector<spng_text>& chunks) {
    if (texts.empty()) return {};
    // Sized once before the loop; libspng is given a pointer to this array, so it must not be
    // resized before encoding ends.
    chunks.assign(texts.size(), spng_text{});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PngText& t = texts[i];
        // PNG allows 1 to 79 bytes, and with the closing zero 79 just fills the 80-byte keyword
        // field.
        if (t.keyword.empty() || t.keyword.size() > 79)
            return engine::fail("PNG encoder: a text keyword holds 1 to 79 characters");
        spng_text& c = chunks[i];
        t.keyword.copy(c.keyword, t.keyword.size());
        c.keyword[t.keyword.size()] = 0;
        // iTXt is the PNG text chunk that holds UTF-8.
        c.type = SPNG_ITXT;
        c.length = t.text.size();
        // No copy of the text is made: the entry points into the caller's string. The cast only
        // satisfies the C struct's non-const field.
        c.text = const_cast<char*>(t.text.data());
        c.language_tag = const_cast<char*>("");
        c.translated_keyword = const_cast<char*>("");
    }
    if (int rc = spng_set_text(ctx, chunks.data(), static_cast<std::uint32_t>(chunks.size())))
        return failSpng("PNG encoder", rc);
    return {};
}

}  // namespace

engine::Result<std::string> encodePng(const std::uint8_t* rgba, int width, int height,
                                      const PngEncodeOptions& options) {
    // Also keeps the later casts to unsigned types from wrapping a negative side into a huge one.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide || !rgba)
        return engine::fail("cannot encode a picture of " + std::to_string(width) + "x" +
                            std::to_string(height) + " pixels");
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return engine::fail("PNG encoder: out of memory");

    const bool rgb = options.channels == PngChannels::Rgb;
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = rgb ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // Without this option spng_get_png_buffer would have no finished file to return.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, options.zlibLevel);
    if (options.filter == PngRowFilter::None)
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    // Declared out here, not inside setText, so the chunks last until the image is encoded.
    std::vector<spng_text> textChunks;
    if (engine::Status text = setText(ctx.get(), options.text, textChunks); !text) return engine::fail(text.error());

    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Declared outside the branch because data points into it during encoding.
    std::vector<std::uint8_t> packed;
    const std::uint8_t* data = rgba;
    std::size_t length = pixels * 4;
    if (rgb) {
        packed = dropAlpha(rgba, pixels);
        data = packed.data();
        length = packed.size();
    }
    // SPNG_FMT_PNG means the input is laid out exactly as the header states, which is why an RGB
    // file needs its alpha bytes removed first. Finalizing also writes the end chunk.
    if (int rc = spng_encode_image(ctx.get(), data, length, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        return failSpng("PNG encoder", rc);

    std::size_t size = 0;
    int rc = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &rc);
    if (!buffer) return failSpng("PNG encoder", rc);
    std::string png(static_cast<const char*>(buffer), size);
    // libspng hands ownership of the buffer to the caller, and it comes from malloc, so it is
    // released with free once the string holds its copy.
    std::free(buffer);
    return png;
}

engine::Result<std::string> encodePng(const engine::Texture& texture, const PngEncodeOptions& options) {
    // A negative side counts as 0, since casting it directly would give a huge size. The overload
    // called below refuses sides of 0 or less.
    const std::size_t need = static_cast<std::size_t>(std::max(texture.width, 0)) *
                             static_cast<std::size_t>(std::max(texture.height, 0)) * 4;
    if (texture.empty() || texture.rgba.size() < need)
        return engine::fail("the texture holds no complete picture");
    return encodePng(texture.rgba.data(), texture.width, texture.height, options);
}

engine::Status decodePng(std::string_view bytes, engine::Texture& into) {
    if (bytes.empty()) return engine::fail("PNG decoder: no data");
    Context ctx(spng_ctx_new(0));
    if (!ctx) return engine::fail("PNG decoder: out of memory");
    // Checksums are checked on every chunk; a picture that fails one is refused whole.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), kMaxPictureSide, kMaxPictureSide);
    // Both the size of a single chunk and the memory for stored chunks are capped at 64 MiB.
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    // The context reads straight from these bytes without copying them, so they have to stay in
    // place until decoding ends.
    if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()))
        return failSpng("PNG decoder", rc);

    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return failSpng("PNG decoder", rc);
    // The limits set above bound each side only; this adds the pixel budget. At 4 bytes a pixel,
    // the largest accepted picture takes 4096 * 4096 * 4 bytes, or 64 MiB.
    if (engine::Status size = checkPictureSize({ihdr.width, ihdr.height}); !size)
        return engine::fail("PNG decoder: " + size.error());
    std::size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size))
        return failSpng("PNG decoder", rc);

    std::vector<std::uint8_t> pixels(size);
    // Whatever the file's colour type, the output is 8-bit RGBA; SPNG_DECODE_TRNS turns a tRNS
    // chunk into alpha values.
    if (int rc = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8,
                                   SPNG_DECODE_TRNS))
        return failSpng("PNG decoder", rc);
    // Reading on to the end chunk is what tells a whole file from one cut after its pixels.
    if (int rc = spng_decode_chunks(ctx.get())) return failSpng("PNG decoder", rc);

    // The texture is first touched here, so after a failure it still holds what it held before.
    into.width = static_cast<int>(ihdr.width);
    into.height = static_cast<int>(ihdr.height);
    into.rgba = std::move(pixels);
    into.touch();
    return {};
}

}  // namespace render
