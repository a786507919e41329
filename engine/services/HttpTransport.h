#pragma once
// One blocking HTTP GET. Implementations run on worker threads, so they must not log or touch
// game state: everything they have to say goes into the response.
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct HttpLimits {
    std::chrono::milliseconds timeout{5000};
    std::size_t maximumBodyBytes = 64 * 1024;
};

struct HttpResponse {
    bool completed = false; // a whole response arrived within the limits
    long status = 0;        // HTTP status when completed
    std::string body;
    std::string error;      // why it did not complete
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse get(const std::string& url, const HttpLimits& limits) = 0;
};

// A transport for runs that must not reach the network (headless tests and benchmarks).
class OfflineHttpTransport : public HttpTransport {
public:
    HttpResponse get(const std::string&, const HttpLimits&) override { return {false, 0, {}, "network access is off"}; }
};

} // namespace engine
