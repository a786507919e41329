#pragma once
// The device's country from an IP geolocation web service that answers JSON. The request runs on
// a worker thread; its result is delivered on the game thread (ServicesSystem each frame, or the
// caller polling isDone() from a routine), exactly once. By default a result comes on the first
// frame after the worker is done, which depends on the network and the machine's load; a service
// that waits for answers (headless runs) delivers it at the first look after the request instead,
// waiting for the worker then, so a run gets every answer on the same frame each time.
#include "engine/services/HttpTransport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The service's answer. Only countryCode is checked: two ASCII letters.
struct GeolocationAnswer {
    std::string request;
    int status = 0;
    std::string city;
    std::string region;
    std::string regionCode;
    std::string regionName;
    std::string countryCode;
    std::string countryName;
};

struct GeolocationResult {
    enum class Outcome {
        Found,         // `answer` holds a valid answer
        Unreadable,    // the service answered, but not with a usable answer
        RequestFailed, // no answer: refused URL, network, timeout, HTTP error, oversized body
    };
    Outcome outcome = Outcome::RequestFailed;
    std::optional<GeolocationAnswer> answer;
    std::string error;
};

class GeolocationRequest {
public:
    using Callback = std::function<void(const GeolocationResult&)>;
    ~GeolocationRequest();
    GeolocationRequest(const GeolocationRequest&) = delete;
    GeolocationRequest& operator=(const GeolocationRequest&) = delete;

    // Game thread: delivers the result (and runs the callback) once the worker is done; a request
    // that waits for its answer is done at the first call.
    bool isDone();
    // Valid once isDone().
    const GeolocationResult& result() const { return result_; }

private:
    friend class Geolocation;
    GeolocationRequest(std::string url, Callback callback) : url_(std::move(url)), callback_(std::move(callback)) {}
    void deliver();

    std::string url_;
    Callback callback_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    bool waits_ = false; // delivered at the first look, after waiting for the worker
    HttpResponse response_; // written by the worker before `finished_`
    bool delivered_ = false;
    GeolocationResult result_;
};

class Geolocation {
public:
    static constexpr HttpLimits limits{std::chrono::milliseconds(5000), 64 * 1024};

    explicit Geolocation(std::shared_ptr<HttpTransport> transport);
    ~Geolocation(); // waits for requests still running (each is bounded by the timeout)
    Geolocation(const Geolocation&) = delete;
    Geolocation& operator=(const Geolocation&) = delete;

    // The game's service; libcurl unless another transport was set.
    static Geolocation& instance();
    void setTransport(std::shared_ptr<HttpTransport> transport);
    // Requests started while set are delivered at the first look (the next delivery or isDone()),
    // waiting for the worker if need be (at most the timeout), never on a frame the worker's speed
    // decides.
    void setWaitsForAnswers(bool waits) { waitsForAnswers_ = waits; }

    // The service's own path; the scheme is always HTTPS.
    static constexpr std::string_view kServicePath = "/json.gp";

    // Starts a GET of `url` (HTTPS only: any other URL is refused with a logged error and fails).
    std::shared_ptr<GeolocationRequest> lookup(std::string url, GeolocationRequest::Callback onDone = {});
    // Asks the service on `host` ("geo.example", or with a port "geo.example:8443") at
    // https://host/json.gp. No host (the default setting: there may be no network) requests nothing
    // and fails at once; a host that is more than a host name is refused with a logged error.
    std::shared_ptr<GeolocationRequest> lookupCountry(std::string_view host, GeolocationRequest::Callback onDone = {});
    static bool isHostName(std::string_view host);
    // Game thread: delivers every finished request.
    void deliverFinished();
    std::size_t pendingCount() const { return pending_.size(); }

    // Reads the service's JSON answer; nullopt and *error when it is unusable.
    static std::optional<GeolocationAnswer> parse(std::string_view body, std::string* error);

private:
    std::shared_ptr<HttpTransport> transport_;
    bool waitsForAnswers_ = false;
    std::vector<std::shared_ptr<GeolocationRequest>> pending_;
};

} // namespace engine
