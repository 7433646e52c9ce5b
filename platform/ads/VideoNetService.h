#pragma once

#include <functional>
#include <string>

namespace ads {

// How a shown VideoNet ad ended.
enum class ShowResult { Failed, Skipped, Finished };

// What the VideoNet service tells its listeners; any member may be left empty.
struct VideoNetListener {
    std::function<void(const std::string& placementId)> onReady;
    std::function<void(const std::string& message)> onError;
    std::function<void(const std::string& placementId)> onStart;
    std::function<void(const std::string& placementId, ShowResult result)> onFinish;
};

// The VideoNet video-ads service. After initialisation it loads its placements by itself; the
// game only asks whether one is ready and shows it. Every listener hears every notification, on
// the main thread at the start of a frame; calls are made on the main thread.
class VideoNetService {
public:
    virtual ~VideoNetService() = default;
    virtual void addListener(VideoNetListener listener) = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // Global configuration: every request is marked as coming from a child-directed app.
    virtual void setChildDirected(bool childDirected) = 0;
    virtual bool isReady() const = 0;  // the default placement
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show() = 0;  // the default placement
    virtual void show(const std::string& placementId) = 0;
};

}  // namespace ads
