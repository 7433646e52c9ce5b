#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Result.h"
#include "platform/render/PictureScale.h"
#include "platform/storage/Storage.h"

namespace render {

// Small copies of the saved pictures, for lists that show many of them: a list decodes a
// picture of a few hundred kilobytes instead of a full screen. The thumbnail of the picture
// file NAME is the PNG file NAME in the storage folder's subfolder "thumbnails", so the
// pictures' folder lists no thumbnail and no typed name can turn a picture's file name into a
// thumbnail's.
//
// A thumbnail is trusted only when it is whole (it decodes), no older than its picture and of
// the size its picture shrinks to for the box asked for; any other is made again from the
// picture and written back.
//
// Every member may be called from any thread; callers keep the calls for one picture in order
// (PictureLoader runs them all on its worker).
class Thumbnails {
public:
    static constexpr const char* kFolder = "thumbnails";

    explicit Thumbnails(const platform::Storage& pictures);

    const platform::Storage& folder() const { return thumbnails_; }
    // What setting up the folder found that the log should say (a link it replaced), or "".
    const std::string& notice() const { return notice_; }

    // The thumbnail of `picture` for the box (PictureScale.h), read, or made again (and
    // written) when it is missing, stale, damaged or of another size. Fails when the picture
    // itself cannot be read or decoded; a thumbnail that cannot be written is still given back.
    engine::Result<engine::Texture> load(const std::string& picture, const PictureBox& box) const;
    // Makes the thumbnail of `picture` from its file now, whatever is there already.
    engine::Result<engine::Texture> make(const std::string& picture, const PictureBox& box) const;
    // Removes the thumbnail of `picture`; a missing one is no error.
    engine::Status remove(const std::string& picture) const;

    // Thumbnails made from their pictures and written so far (for tests and benchmarks).
    std::size_t made() const { return made_.load(); }

private:
    engine::Result<engine::Texture> readTrusted(const std::string& picture, const PictureBox& box) const;

    const platform::Storage& pictures_;
    std::string notice_;
    platform::Storage thumbnails_;
    mutable std::atomic<std::size_t> made_{0};
};

}  // namespace render
