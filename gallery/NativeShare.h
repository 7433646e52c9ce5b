#pragma once

#include <string>
#include <vector>

#include "platform/share/ShareRequest.h"

namespace platform {
class ShareSheet;
}

// The bridge to the platform's share sheet: builds the send request for one file or several
// and starts it on the given sheet (the platform's current activity). No state.
class NativeShare {
public:
    static void Share(platform::ShareSheet* sheet, const std::string& body, const std::string& filePath,
                      const std::string& url, const std::string& subject, const std::string& mimeType, bool chooser,
                      const std::string& chooserText);
    static void ShareMultiple(platform::ShareSheet* sheet, const std::string& body,
                              const std::vector<std::string>& filePaths, const std::string& url,
                              const std::string& subject, const std::string& mimeType, bool chooser,
                              const std::string& chooserText);
    // Note the parameter order, unlike the two above. `filePaths` may be null (no files).
    static void ShareAndroid(platform::ShareSheet* sheet, const std::string& body, const std::string& subject,
                             const std::string& url, const std::vector<std::string>* filePaths,
                             const std::string& mimeType, bool chooser, const std::string& chooserText);

    // The request that ShareAndroid starts: the send action and the mime type; the subject and
    // the body as extras; as the stream, the URI of a non-empty URL, replaced by one "file://"
    // URI per file when files are given; the chooser and its title when asked for.
    static platform::ShareRequest request(const std::string& body, const std::string& subject, const std::string& url,
                                          const std::vector<std::string>* filePaths, const std::string& mimeType,
                                          bool chooser, const std::string& chooserText);
};
