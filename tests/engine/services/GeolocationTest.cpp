/*
 * Tests the geolocation lookup with transports that stand in for the network. A lookup fetches on
 * a worker thread, and its callback runs later on the thread that polls isDone() or calls
 * deliverFinished(), so the variables the callbacks write need no lock. One transport replies
 * after a short wait with a fixed response; the other holds the worker until the test opens it,
 * which puts the moment of the answer in the test's hands. A last test checks that the real curl
 * transport turns down other schemes.
 */
#include "engine/services/Geolocation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/CurlHttpTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace engine;
using Outcome = GeolocationResult::Outcome;

namespace {

// Answers every GET with a fixed response after a short wait, from the worker thread.
class FakeTransport : public HttpTransport {
public:
    explicit FakeTransport(HttpResponse response) : response_(std::move(response)) {}
    HttpResponse get(const std::string& url, const HttpLimits& limits) override {
        // The wait comes before the lock, so the mutex is held just long enough to note the call.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(mutex_);
        urls.push_back(url);
        timeout = limits.timeout;
        return response_;
    }
    std::mutex mutex_;
    std::vector<std::string> urls;
    std::chrono::milliseconds timeout{};

private:
    HttpResponse response_;
};

// The members are, in order: completed, status, body and error text. A response with completed
// false stands for a request that never got an answer.
HttpResponse ok(std::string body) { return {true, 200, std::move(body), {}}; }

const char* const goodAnswer = R"({"request":"1.2.3.4","status":200,"city":"Lyon","region":"ARA","regionCode":"ARA",
                                    "regionName":"Auvergne","countryCode":"FR","countryName":"France"})";

// Looks up and polls until the answer is delivered. The callback copies the two pointers, not what
// they point at, so the caller's variables must live until the request is done.
GeolocationResult lookUp(Geolocation& service, const std::string& url, int* callbacks, std::thread::id* callbackThread) {
    auto request = service.lookup(url, [=](const GeolocationResult&) {
        ++*callbacks;
        *callbackThread = std::this_thread::get_id();
    });
    // Polling is also what delivers: isDone() runs the callback on this thread once the worker has
    // finished. The limit of 2000 rounds of at least 1 ms makes a lost answer fail the test after
    // some seconds instead of hanging it.
    for (int i = 0; i < 2000 && !request->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(request->isDone());
    service.deliverFinished(); // a second delivery path must not call back again
    return request->result();
}

} // namespace

TEST(Geolocation, AnswersAreCheckedBeforeTheyAreBelieved) {
    // `error` is a fragment that the result's message must contain, not the whole message.
    struct Case {
        const char* name;
        std::string url;
        HttpResponse response;
        Outcome outcome;
        const char* error;
    };
    // Several rows pair a valid body with another reason to fail, so that reason must decide. The
    // oversized one puts 70 * 1024 = 71680 spaces before good JSON, past the limit of 65536; the
    // 503 also carries a usable country code. The upper-case HTTPS row shows that the scheme is
    // matched without regard to case.
    const Case cases[] = {
        {"good", "https://geo.test/json.gp", ok(goodAnswer), Outcome::Found, ""},
        {"lower-case code", "HTTPS://geo.test/json.gp", ok(R"({"countryCode":"de"})"), Outcome::Found, ""},
        {"missing code", "https://geo.test/json.gp", ok(R"({"countryName":"France"})"), Outcome::Unreadable, "no countryCode"},
        {"three letters", "https://geo.test/json.gp", ok(R"({"countryCode":"FRA"})"), Outcome::Unreadable, "not two letters"},
        {"not letters", "https://geo.test/json.gp", ok(R"({"countryCode":"F1"})"), Outcome::Unreadable, "not two letters"},
        {"code not a string", "https://geo.test/json.gp", ok(R"({"countryCode":42})"), Outcome::Unreadable, "not two letters"},
        {"not JSON", "https://geo.test/json.gp", ok("<html>busy</html>"), Outcome::Unreadable, "not JSON"},
        {"JSON array", "https://geo.test/json.gp", ok(R"(["FR"])"), Outcome::Unreadable, "not a JSON object"},
        {"oversized", "https://geo.test/json.gp", ok(std::string(70 * 1024, ' ') + R"({"countryCode":"FR"})"),
         Outcome::RequestFailed, "larger than 65536 bytes"},
        {"server error", "https://geo.test/json.gp", {true, 503, R"({"countryCode":"FR"})", {}}, Outcome::RequestFailed, "HTTP status 503"},
        {"no network", "https://geo.test/json.gp", {false, 0, {}, "could not resolve host"}, Outcome::RequestFailed, "could not resolve"},
        {"plain HTTP", "http://geo.test/json.gp", ok(goodAnswer), Outcome::RequestFailed, "only HTTPS"},
        {"other scheme", "file:///etc/passwd", ok(goodAnswer), Outcome::RequestFailed, "only HTTPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport and service per row, so the recorded URLs and the pending count start
        // from nothing.
        auto transport = std::make_shared<FakeTransport>(c.response);
        Geolocation service(transport);
        LogCapture capture;
        int callbacks = 0;
        std::thread::id callbackThread;
        const GeolocationResult result = lookUp(service, c.url, &callbacks, &callbackThread);

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(result.answer.has_value(), c.outcome == Outcome::Found);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "delivered on the game thread";
        EXPECT_EQ(service.pendingCount(), 0u);
        const bool refused = c.url.rfind("https", 0) != 0 && c.url.rfind("HTTPS", 0) != 0;
        EXPECT_EQ(transport->urls.empty(), refused) << "a refused URL never reaches the transport";
        // Works in both directions: a refused URL must be logged as an error, and the other
        // failures must not be logged as refusals.
        EXPECT_EQ(capture.contains(LogLevel::Error, "refused"), refused);
        // The timeout is noted inside get(), so it has a value to compare only when the transport
        // was called.
        if (!refused) {
            EXPECT_EQ(transport->timeout, std::chrono::milliseconds(5000));
        }
    }
}

TEST(Geolocation, AGoodAnswerKeepsEveryMember) {
    std::string error;
    const auto answer = Geolocation::parse(goodAnswer, &error);
    // Stops the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(answer) << error;
    EXPECT_EQ(answer->request, "1.2.3.4");
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->city, "Lyon");
    EXPECT_EQ(answer->regionName, "Auvergne");
    EXPECT_EQ(answer->countryCode, "FR");
    EXPECT_EQ(answer->countryName, "France");
}

TEST(Geolocation, TheServicesSystemDeliversWithoutPolling) {
    World world;
    // This is the shared instance, not a local service, so the fake transport put into it outlasts
    // the test unless it is replaced at the end.
    auto& service = Geolocation::instance();
    service.setTransport(std::make_shared<FakeTransport>(ok(R"({"countryCode":"JP"})")));
    std::string country;
    service.lookup("https://geo.test/json.gp", [&](const GeolocationResult& result) { country = result.answer->countryCode; });
    for (int i = 0; i < 2000 && country.empty(); ++i) {
        // The request is not kept and isDone() is not called, so the world's frame is what has to
        // deliver the answer.
        world.frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(country, "JP");
    // Puts a curl transport back so that later users of the shared instance do not get the fake's
    // "JP".
    service.setTransport(std::make_shared<CurlHttpTransport>());
}

// Answers once the test opens the gate: a network as slow as the test wants.
class GatedTransport : public HttpTransport {
public:
    HttpResponse get(const std::string&, const HttpLimits&) override {
        std::unique_lock lock(mutex_);
        // The condition is checked under the lock before sleeping, so a gate opened before the
        // worker arrives is not missed. Once open it stays open, and later calls pass straight
        // through.
        opened_.wait(lock, [&] { return open_; });
        return ok(R"({"countryCode":"NO"})");
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // Notified after the lock is released, so a woken worker does not run straight into a
        // mutex that is still held.
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Without waiting, a slow answer comes on some later frame, and the frames meanwhile never stall.
TEST(Geolocation, AnAnswerComesOnTheFrameAfterItsWorkerIsDone) {
    auto transport = std::make_shared<GatedTransport>();
    Geolocation service(transport);
    std::string country;
    service.lookup("https://geo.test/json.gp", [&](const GeolocationResult& result) { country = result.answer->countryCode; });
    // The gate is still shut, so this call must come back empty-handed; if it waited for the
    // worker the test would hang here.
    service.deliverFinished();
    EXPECT_TRUE(country.empty()) << "the worker is still waiting";
    transport->open();
    for (int i = 0; i < 2000 && country.empty(); ++i) {
        service.deliverFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(country, "NO");
}

// Waiting for answers, the first look delivers however slow the worker: the frame an answer comes
// on is the game's choice, not the machine's.
TEST(Geolocation, AServiceThatWaitsDeliversAtTheFirstLookHoweverSlowTheWorker) {
    for (const bool byPolling : {false, true}) {
        SCOPED_TRACE(byPolling ? "isDone()" : "the next delivery");
        auto transport = std::make_shared<GatedTransport>();
        Geolocation service(transport);
        service.setWaitsForAnswers(true);
        std::string country;
        auto request = service.lookup("https://geo.test/json.gp",
                                      [&](const GeolocationResult& result) { country = result.answer->countryCode; });
        // The gate needs its own thread because the test thread is about to block in isDone() or
        // deliverFinished(). The 50 ms make it likely that the look starts before the answer
        // exists.
        std::thread slowNetwork([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            transport->open();
        });
        if (byPolling) EXPECT_TRUE(request->isDone());
        else service.deliverFinished();
        EXPECT_EQ(country, "NO");
        EXPECT_TRUE(request->isDone());
        // Polling runs the callback but leaves the request on the pending list until the next
        // deliverFinished(), hence 1; a delivery takes it off at once, hence 0.
        EXPECT_EQ(service.pendingCount(), byPolling ? 1u : 0u);
        service.deliverFinished();
        EXPECT_EQ(service.pendingCount(), 0u);
        // Joined before the end of the round: destroying a std::thread that is still joinable ends
        // the program.
        slowNetwork.join();
    }
}

TEST(CurlHttpTransport, RefusesEverySchemeButHttpsWithoutConnecting) {
    CurlHttpTransport curl;
    // The result has to carry the refusal itself: not completed, and with an error text to show.
    for (const char* url : {"http://127.0.0.1:9/json.gp", "file:///etc/hostname", "ftp://127.0.0.1:9/x"}) {
        const HttpResponse response = curl.get(url, Geolocation::limits);
        EXPECT_FALSE(response.completed) << url;
        EXPECT_FALSE(response.error.empty()) << url;
    }
}
