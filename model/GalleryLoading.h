#pragma once

// The gallery's loading steps as the editor sees them (LoadGallery): showing the gallery the
// first time, or after a save or a restore, runs them.
class GalleryLoading {
public:
    virtual void MainCalling() = 0;

protected:
    ~GalleryLoading() = default;
};
