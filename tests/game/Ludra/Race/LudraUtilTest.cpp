// The device-country lookup and the rewarded-video helper.
#include "Ludra/Race/LudraUtil.h"

#include "game/Ludra/LudraTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/Geolocation.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

using Ludra::Core::LudraUtil;

namespace {

// Answers each request with status 200 and the same body, so a test chooses the service's reply
// and no network is needed. It also keeps the address and the timeout it was given, which the
// tests read once the lookup has settled.
class FixedAnswer : public engine::HttpTransport {
public:
    explicit FixedAnswer(std::string body) : body_(std::move(body)) {}
    engine::HttpResponse get(const std::string& url, const engine::HttpLimits& limits) override {
        // The lock covers writes from get alone. The tests read urls and timeout without it, so
        // they must do so after lookUp has returned.
        std::lock_guard lock(mutex);
        urls.push_back(url);
        timeout = limits.timeout;
        return {true, 200, body_, {}};
    }
    std::mutex mutex;
    std::vector<std::string> urls;
    std::chrono::milliseconds timeout{};

private:
    std::string body_;
};

// A content folder holding only the lookup's setting.
class GeolocationSetting : public LudraTest::LudraFixture {
protected:
    // The content root is reset before the folder behind it is deleted, and the shared Geolocation
    // instance gets a real transport back, since it outlives the test. When useHost never ran,
    // content_ is empty and nothing is removed.
    void TearDown() override {
        engine::Resources::setContentRoot({});
        engine::Geolocation::instance().setTransport(std::make_shared<engine::CurlHttpTransport>());
        std::filesystem::remove_all(content_);
        LudraFixture::TearDown();
    }

    // Writes a one-setting content folder and makes it the content root. The process id in its
    // name keeps test processes running side by side apart. The host goes into the JSON unescaped,
    // so it must hold no quote or backslash.
    void useHost(const std::string& host) {
        content_ = std::filesystem::temp_directory_path() / ("ludra-geo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content_ / "config/race");
        // The stream is a temporary: the file is closed at the end of this statement, before the
        // new content root can be read. A later case overwrites the same file.
        std::ofstream(content_ / "config/race/geolocation.json") << R"({"serviceHost":")" << host << R"("})";
        engine::Resources::setContentRoot(content_);
    }

    // The code handed to the callback, after the answer had time to arrive.
    std::optional<std::string> lookUp(const std::shared_ptr<FixedAnswer>& transport) {
        engine::Geolocation::instance().setTransport(transport);
        std::optional<std::string> code;
        engine::World world;
        LudraUtil::GetGeoLocationAsync([&](const std::string& answer) { code = answer; });
        // Runs frames while a request is pending and gives up after 300 rounds, at least 300 ms of
        // sleep in all, so a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 300 && engine::Geolocation::instance().pendingCount() > 0; ++i) {
            world.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return code;
    }

private:
    std::filesystem::path content_;
};

} // namespace

// No useHost call here, so the shipped content applies. The transport would answer JP, so a
// request sent by mistake would show both as a code and as a recorded address.
TEST_F(GeolocationSetting, WithNoHostSetNothingIsAskedAndTheFlagStaysAsDrawn) {
    auto transport = std::make_shared<FixedAnswer>(R"({"countryCode":"JP"})");
    EXPECT_FALSE(lookUp(transport)) << "the shipped setting names no host";
    EXPECT_TRUE(transport->urls.empty());
}

TEST_F(GeolocationSetting, ASetHostIsAskedOverHttpsWithAShortTimeoutForATwoLetterCode) {
    const struct {
        const char* host;
        const char* answer;
        std::optional<std::string> code;
        bool asked;
        const char* logged; // an error line, or "" for none
    } cases[] = {
        {"geo.test", R"({"countryCode":"jp","countryName":"Japan"})", "jp", true, ""},
        {"geo.test:8443", R"({"countryCode":"SE"})", "SE", true, ""},
        // An answer that cannot be trusted changes nothing: the random flag stays.
        {"geo.test", R"({"countryCode":"JPN"})", std::nullopt, true, "unreadable answer"},
        {"geo.test", "<html>", std::nullopt, true, "unreadable answer"},
        // The setting is a host: no scheme, path or credentials can be slipped in.
        {"http://geo.test", R"({"countryCode":"JP"})", std::nullopt, false, "refused host"},
        {"geo.test/other?x=", R"({"countryCode":"JP"})", std::nullopt, false, "refused host"},
        {"user@geo.test", R"({"countryCode":"JP"})", std::nullopt, false, "refused host"},
    };
    for (const auto& c : cases) {
        useHost(c.host);
        // A new transport per case starts with an empty list, so one address means that this
        // lookup asked exactly once.
        auto transport = std::make_shared<FixedAnswer>(c.answer);
        engine::LogCapture capture;
        EXPECT_EQ(lookUp(transport), c.code) << c.host << " " << c.answer;
        ASSERT_EQ(transport->urls.size(), c.asked ? 1u : 0u) << c.host;
        if (c.asked) {
            EXPECT_EQ(transport->urls[0], "https://" + std::string(c.host) + "/json.gp");
            EXPECT_LE(transport->timeout, std::chrono::milliseconds(5000));
        }
        EXPECT_EQ(capture.contains(engine::LogLevel::Error, c.logged), *c.logged != '\0') << c.host;
    }
}

// Shows one offer in each ad mode and counts its payouts. Watching to the end pays once; skipping,
// or having no ad, pays nothing.
TEST(LudraUtil, ARewardedVideoPaysOnlyWhenEarnedAndOnlyOnce) {
    const struct {
        engine::AdsMode mode;
        int paid;
    } cases[] = {{engine::AdsMode::Watch, 1}, {engine::AdsMode::Skip, 0}, {engine::AdsMode::None, 0}};
    for (const auto& c : cases) {
        engine::LocalPublishingOptions options;
        options.ads = c.mode;
        // With no ad time, the payout can be checked right after the calls, without running
        // frames.
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
        int paid = 0;
        LudraUtil::TryToShowRV("Race_Reward", [&] { ++paid; });
        // A later video of another offer must not pay this one again.
        engine::PublishingSdk::instance().showRewardedVideo("Revive_RV");
        EXPECT_EQ(paid, c.paid) << static_cast<int>(c.mode);
        // The SDK is shared by the whole process, so it is removed before the next case installs
        // one with another mode.
        engine::PublishingSdk::uninstall();
    }
}
