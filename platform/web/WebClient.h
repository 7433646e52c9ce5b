#pragma once

#include <string>

#include "platform/web/WebRequest.h"

namespace web {

// The web request facility: plain retrievals that never block the frame. The application
// provides one as the engine service engine.service<web::WebClient>().
class WebClient {
public:
    virtual ~WebClient() = default;
    // Starts retrieving the address; the request finishes in some later frame.
    virtual WebRequest get(const std::string& url) = 0;
};

}  // namespace web
