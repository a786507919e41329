#pragma once
// HTTPS GET over libcurl: HTTPS only (redirects included), a total timeout, a bounded body.
#include "engine/services/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    HttpResponse get(const std::string& url, const HttpLimits& limits) override;
};

} // namespace engine
