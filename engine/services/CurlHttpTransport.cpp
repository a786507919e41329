/*
 * Performs one blocking HTTPS GET per call on a curl handle of its own and gathers the body in
 * memory up to a limit. A response counts as completed once the transfer succeeds, whatever its
 * HTTP status, so callers must check the status themselves; the other returns carry an error text.
 */
#include "engine/services/CurlHttpTransport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct Sink {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // A chunk is taken whole or not at all: with a limit of 100 and 90 bytes held, 10 more fit and
    // 11 abort the transfer.
    if (sink.body.size() + bytes > sink.limit) {
        sink.overflowed = true;
        return 0; // makes curl abort the transfer
    }
    sink.body.append(data, bytes);
    return bytes;
}

// Transfers may start on several threads at once; call_once makes the later ones wait until the
// global setup is done.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpResponse CurlHttpTransport::get(const std::string& url, const HttpLimits& limits) {
    initialiseCurlOnce();
    HttpResponse response;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        response.error = "curl could not start a request";
        return response;
    }
    Sink sink;
    sink.limit = limits.maximumBodyBytes;
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts must not raise signals on a worker thread
    // This can stop a body whose size is announced before it is read; collect enforces the limit
    // when it is not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maximumBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "wakefire");
    char details[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, details);

    const CURLcode code = curl_easy_perform(curl);
    // Tested before the general failure, because an abort by collect comes back as a mere write
    // error.
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the response is larger than " + std::to_string(limits.maximumBodyBytes) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        response.error = details[0] ? details : curl_easy_strerror(code);
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.completed = true;
    response.body = std::move(sink.body);
    return response;
}

} // namespace engine
