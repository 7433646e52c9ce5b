/*
 * Turns share calls into one request and starts it on the caller's sheet. Share wraps its single
 * path in a list, ShareMultiple passes its list on, and both go through ShareAndroid, which has
 * request fill in the fields. Both always hand over a list, so their URL gives way to the files;
 * it stays in the stream only when ShareAndroid gets a null list.
 */
#include "gallery/NativeShare.h"

#include "platform/share/ShareSheet.h"

void NativeShare::Share(platform::ShareSheet* sheet, const std::string& body, const std::string& filePath,
                        const std::string& url, const std::string& subject, const std::string& mimeType, bool chooser,
                        const std::string& chooserText) {
    // Lives until ShareAndroid returns, which is long enough: request copies each path into its
    // own string.
    const std::vector<std::string> files{filePath};
    ShareAndroid(sheet, body, subject, url, &files, mimeType, chooser, chooserText);
}

void NativeShare::ShareMultiple(platform::ShareSheet* sheet, const std::string& body,
                                const std::vector<std::string>& filePaths, const std::string& url,
                                const std::string& subject, const std::string& mimeType, bool chooser,
                                const std::string& chooserText) {
    ShareAndroid(sheet, body, subject, url, &filePaths, mimeType, chooser, chooserText);
}

void NativeShare::ShareAndroid(platform::ShareSheet* sheet, const std::string& body, const std::string& subject,
                               const std::string& url, const std::vector<std::string>* filePaths,
                               const std::string& mimeType, bool chooser, const std::string& chooserText) {
    // With a null sheet nothing is built or started, and the caller gets no sign of it.
    if (sheet) sheet->start(request(body, subject, url, filePaths, mimeType, chooser, chooserText));
}

platform::ShareRequest NativeShare::request(const std::string& body, const std::string& subject,
                                            const std::string& url, const std::vector<std::string>* filePaths,
                                            const std::string& mimeType, bool chooser,
                                            const std::string& chooserText) {
    platform::ShareRequest r;
    r.action = platform::ShareRequest::kSendAction;
    r.type = mimeType;
    r.subject = subject;
    r.text = body;
    if (!url.empty()) r.stream = {url};
    if (filePaths) {
        r.stream.clear();
        for (const std::string& path : *filePaths) r.stream.push_back("file://" + path);
        r.streamIsList = true;
    }
    r.chooser = chooser;
    if (chooser) r.chooserTitle = chooserText;
    return r;
}
