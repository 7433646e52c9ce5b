#pragma once

#include <string>
#include <vector>

namespace platform {

// A send request for the share sheet, as a plain value: what to send (a mime type, a subject,
// a body text and the files as URIs) and whether the platform's app chooser is shown first.
// On a phone it becomes the platform's send request field by field; on the desktop the share
// sheet acts on it itself.
struct ShareRequest {
    // The platform's send action (Intent.ACTION_SEND).
    static constexpr const char* kSendAction = "android.intent.action.SEND";

    std::string action;
    std::string type;     // mime type
    std::string subject;  // the EXTRA_SUBJECT extra
    std::string text;     // the EXTRA_TEXT extra
    // The EXTRA_STREAM extra: one URI parsed from a URL, or one "file://" URI per shared file.
    std::vector<std::string> stream;
    // The stream was put as a list of URIs (files given) rather than as one URI (a URL).
    bool streamIsList = false;
    bool chooser = false;  // wrap the request in the app chooser
    std::string chooserTitle;

    friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

}  // namespace platform
