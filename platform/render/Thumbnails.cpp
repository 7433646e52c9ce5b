/*
 * Provides small copies of saved pictures, reading one from disk when it still fits its picture
 * and otherwise making it from the full file and writing it back. load() tries readTrusted(),
 * whose checks run from cheap to costly: file times, the picture's header, then decoding the
 * thumbnail. Any failure there leads to make(). Both get the wanted size from sizeFor(), so what
 * make() writes passes the size check for the same box later.
 */
#include "platform/render/Thumbnails.h"

#include <optional>
#include <utility>

#include "platform/render/PictureHeader.h"
#include "platform/render/PictureScale.h"
#include "platform/render/Png.h"
#include "platform/render/TextureCache.h"

namespace render {

namespace {

// A PNG's signature and IHDR chunk: where its size is written.
constexpr std::size_t kHeaderBytes = 24;

engine::Result<engine::Texture> decodeFile(const platform::Storage& folder, const std::string& name) {
    const engine::Result<std::string> bytes = folder.read(name);
    if (!bytes) return engine::fail(bytes.error());
    engine::Texture pixels;
    if (const engine::Status read = decodePng(*bytes, pixels); !read)
        return engine::fail("cannot decode " + name + ": " + read.error());
    return pixels;
}

}  // namespace

// notice_ is declared before thumbnails_ and so is already constructed when subfolder() receives
// it; swapping the two members would break this. pictures is held by reference and must outlive
// this object.
Thumbnails::Thumbnails(const platform::Storage& pictures)
    : pictures_(pictures), thumbnails_(pictures.subfolder(kFolder, notice_)) {}

engine::Result<engine::Texture> Thumbnails::load(const std::string& picture, const PictureBox& box) const {
    // The reason for distrust is dropped; if the picture itself is at fault, make() meets the
    // problem again and reports it.
    engine::Result<engine::Texture> trusted = readTrusted(picture, box);
    if (trusted) return trusted;
    return make(picture, box);
}

// The thumbnail as it is on disk, when it can stand for the picture as the box shows it now.
engine::Result<engine::Texture> Thumbnails::readTrusted(const std::string& picture, const PictureBox& box) const {
    const engine::Result<std::int64_t> thumbnailTime = thumbnails_.modifiedTime(picture);
    if (!thumbnailTime) return engine::fail("no thumbnail");
    const engine::Result<std::int64_t> pictureTime = pictures_.modifiedTime(picture);
    if (!pictureTime) return engine::fail(pictureTime.error());
    // Equal times count as fresh: for a picture saved at 100, a thumbnail from 100 is used and one
    // from 99 is not.
    if (*thumbnailTime < *pictureTime) return engine::fail("the thumbnail is older than its picture");

    // The picture's size comes from its first bytes alone, which spares reading and decoding the
    // full file.
    const engine::Result<std::string> header = pictures_.readStart(picture, kHeaderBytes);
    if (!header) return engine::fail(header.error());
    const engine::Result<PictureSize> size = pngHeaderSize(*header);
    if (!size) return engine::fail(picture + ": " + size.error());
    if (const engine::Status allowed = checkPictureSize(*size); !allowed) return engine::fail(allowed.error());
    const FittedSize wanted = sizeFor(static_cast<int>(size->width), static_cast<int>(size->height), box);

    engine::Result<engine::Texture> thumbnail = decodeFile(thumbnails_, picture);
    if (!thumbnail) return thumbnail;
    if (thumbnail->width != wanted.width || thumbnail->height != wanted.height)
        return engine::fail("the thumbnail was made for another size");
    return thumbnail;
}

engine::Result<engine::Texture> Thumbnails::make(const std::string& picture, const PictureBox& box) const {
    engine::Texture small;
    {  // the full picture's memory goes before the encoding's is taken
        engine::Result<engine::Texture> full = decodeFile(pictures_, picture);
        if (!full) return full;
        const FittedSize size = sizeFor(full->width, full->height, box);
        small = shrinkToFit(*full, size.width, size.height);
    }
    // Judged on the shrunk pixels, since those are what gets encoded: the alpha channel is left
    // out only when every one of them has alpha 255.
    const bool opaque = PictureCoverage::of(small.rgba.data(), small.width, small.height, small.width * 4).opaque;
    PngEncodeOptions encoding;
    encoding.channels = opaque ? PngChannels::Rgb : PngChannels::Rgba;
    // A thumbnail that cannot be written (a full disk) is made again next time; the list
    // still shows it now.
    if (const engine::Result<std::string> png = encodePng(small, encoding); png && thumbnails_.write(picture, *png))
        ++made_;
    return small;
}

engine::Status Thumbnails::remove(const std::string& picture) const {
    if (!thumbnails_.exists(picture)) return {};
    return thumbnails_.remove(picture);
}

}  // namespace render
