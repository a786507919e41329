/*
 * Turns a lookup into a request whose blocking HTTP GET runs on its own thread, while the result
 * is judged and handed over on the thread that polls. A lookup puts the request in the pending
 * list, and the worker writes the response and then raises an atomic flag. Either isDone() or
 * deliverFinished() notices the flag, joins the worker, converts the response to a result and runs
 * the callback. Refused lookups take the same path with the flag already raised, so their
 * callbacks don't run inside the lookup call either.
 */
#include "engine/services/Geolocation.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/ServicesSystem.h"
#include "engine/storage/JsonReader.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool isHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char expected, char actual) { return expected == std::tolower(static_cast<unsigned char>(actual)); });
}

bool isTwoAsciiLetters(std::string_view code) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

// An absent member and one of another type both give an empty string, so callers needing to tell
// them apart must look the key up themselves.
std::string stringMember(const JsonValue& object, std::string_view key) {
    const JsonValue* member = object.find(key);
    return member && member->isString() ? member->asString() : std::string();
}

// The early returns set only the error and rely on the outcome's default, RequestFailed. A status
// of 302 fails here, while a 200 with a bad body becomes Unreadable.
GeolocationResult resultOf(const HttpResponse& response) {
    GeolocationResult result;
    if (!response.completed) {
        result.error = response.error;
        return result;
    }
    if (response.status < 200 || response.status > 299) {
        result.error = "the service answered with HTTP status " + std::to_string(response.status);
        return result;
    }
    // Transports are expected to stop at the limit; this holds even for one that does not.
    if (response.body.size() > Geolocation::limits.maximumBodyBytes) {
        result.error = "the response is larger than " + std::to_string(Geolocation::limits.maximumBodyBytes) + " bytes";
        return result;
    }
    result.answer = Geolocation::parse(response.body, &result.error);
    result.outcome = result.answer ? GeolocationResult::Outcome::Found : GeolocationResult::Outcome::Unreadable;
    return result;
}

} // namespace

GeolocationRequest::~GeolocationRequest() {
    // The worker writes through a raw pointer to this request, so the members must outlive it.
    // Destroying a joinable std::thread would also end the program.
    if (worker_.joinable()) worker_.join();
}

bool GeolocationRequest::isDone() {
    // The acquire load pairs with the worker's release store, making the response visible once the
    // flag reads true. A waiting request skips the flag and blocks in deliver() instead.
    if (!delivered_ && (waits_ || finished_.load(std::memory_order_acquire))) deliver();
    return delivered_;
}

void GeolocationRequest::deliver() {
    if (worker_.joinable()) worker_.join();
    // Set before the callback runs, so a callback that calls isDone() on its own request gets true
    // instead of starting a second delivery.
    delivered_ = true;
    result_ = resultOf(response_);
    if (result_.outcome != GeolocationResult::Outcome::Found)
        log::debug("Geolocation: {} ({})", result_.error, url_);
    if (callback_) guardedCall("geolocation callback", [&] { callback_(result_); });
    // Frees what the callback captured; a captured shared_ptr to this request would otherwise keep
    // it alive through a cycle.
    callback_ = nullptr;
}

Geolocation::Geolocation(std::shared_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

Geolocation::~Geolocation() = default; // each pending request joins its worker

Geolocation& Geolocation::instance() {
    static Geolocation service(std::make_shared<CurlHttpTransport>());
    return service;
}

void Geolocation::setTransport(std::shared_ptr<HttpTransport> transport) { transport_ = std::move(transport); }

std::shared_ptr<GeolocationRequest> Geolocation::lookup(std::string url, GeolocationRequest::Callback onDone) {
    auto request = std::shared_ptr<GeolocationRequest>(new GeolocationRequest(std::move(url), std::move(onDone)));
    // Copied at the start, so changing the setting later leaves requests already made as they
    // were.
    request->waits_ = waitsForAnswers_;
    pending_.push_back(request);
    ServicesSystem::ensureInstalled();
    if (!isHttpsUrl(request->url_) || !transport_) {
        const std::string why = transport_ ? "only HTTPS URLs are allowed" : "no transport";
        log::error("Geolocation: refused '{}': {}", request->url_, why);
        request->response_.error = "refused: " + why;
        request->finished_.store(true, std::memory_order_release);
        return request;
    }
    // The thread gets a raw pointer because a shared_ptr could make it the last owner, and the
    // destructor would then join the thread from itself. The transport is captured by shared_ptr,
    // so setTransport() can't destroy it during a running GET.
    GeolocationRequest* running = request.get();
    request->worker_ = std::thread([running, transport = transport_] {
        running->response_ = transport->get(running->url_, limits);
        running->finished_.store(true, std::memory_order_release);
    });
    return request;
}

// The allowed characters keep a path, query or user part out of the URL built from the host:
// "geo.example/x" fails on the slash. The split is at the first colon, so "a:1:2" leaves "1:2" as
// the port and fails the digit test.
bool Geolocation::isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    const auto colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    if (!nameOk) return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::shared_ptr<GeolocationRequest> Geolocation::lookupCountry(std::string_view host, GeolocationRequest::Callback onDone) {
    if (!host.empty() && isHostName(host)) return lookup("https://" + std::string(host) + std::string(kServicePath), std::move(onDone));
    auto request = std::shared_ptr<GeolocationRequest>(new GeolocationRequest(std::string(host), std::move(onDone)));
    if (host.empty()) {
        request->response_.error = "no geolocation service host is set";
    } else {
        log::error("Geolocation: refused host '{}': only a host name (and port) may be set", host);
        request->response_.error = "refused: not a host name";
    }
    // With no worker to wait for, the flag is raised here and the next look delivers the failure.
    request->finished_.store(true, std::memory_order_release);
    pending_.push_back(request);
    ServicesSystem::ensureInstalled();
    return request;
}

void Geolocation::deliverFinished() {
    std::vector<std::shared_ptr<GeolocationRequest>> finished;
    std::erase_if(pending_, [&](const std::shared_ptr<GeolocationRequest>& request) {
        // Requests already delivered through isDone() are dropped from the list too; their
        // callbacks don't run again.
        if (!request->delivered_ && !request->waits_ && !request->finished_.load(std::memory_order_acquire)) return false;
        finished.push_back(request);
        return true;
    });
    // Callbacks may start new lookups, so they run after the pending list is settled.
    for (const auto& request : finished) request->isDone();
}

std::optional<GeolocationAnswer> Geolocation::parse(std::string_view body, std::string* error) {
    std::string reason;
    const auto document = JsonReader::parse(body, &reason);
    if (!document || !document->isObject()) {
        if (error) *error = document ? "the answer is not a JSON object" : "the answer is not JSON: " + (reason.empty() ? "empty" : reason);
        return std::nullopt;
    }
    GeolocationAnswer answer;
    answer.countryCode = stringMember(*document, "countryCode");
    if (!isTwoAsciiLetters(answer.countryCode)) {
        // A countryCode of the wrong type, such as the number 49, was read as empty and is
        // reported as '' not being two letters; only an absent key gets the other message.
        if (error) *error = document->find("countryCode") ? "countryCode '" + answer.countryCode + "' is not two letters"
                                                          : "the answer has no countryCode";
        return std::nullopt;
    }
    answer.request = stringMember(*document, "request");
    // This is the status inside the JSON, separate from the HTTP status, and stays 0 when absent
    // or not a number.
    if (const JsonValue* status = document->find("status"); status && status->isNumber()) answer.status = status->asInt();
    answer.city = stringMember(*document, "city");
    answer.region = stringMember(*document, "region");
    answer.regionCode = stringMember(*document, "regionCode");
    answer.regionName = stringMember(*document, "regionName");
    answer.countryName = stringMember(*document, "countryName");
    return answer;
}

} // namespace engine
