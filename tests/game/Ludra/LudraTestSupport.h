#pragma once
// A clean slate for the feature library's tests: a private data folder (so the settings store is
// empty), a pinned UTC clock and a seeded generator.
#include "engine/core/Random.h"
#include "engine/core/UtcClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace LudraTest {

// 2026-12-22T21:08:01Z
inline constexpr std::chrono::sys_seconds kStart{std::chrono::seconds(1797973681)};

class LudraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("ludra-" + std::string(test->test_suite_name()) + "-" + std::string(test->name()) + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::DataFolder::set(folder_);
        engine::SettingsStore::resetInstance();
        engine::UtcClock::set(kStart);
        engine::Random::seed(20261222);
    }

    void TearDown() override {
        engine::SettingsStore::resetInstance();
        engine::UtcClock::useSystemClock();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

private:
    std::filesystem::path folder_;
};

} // namespace LudraTest
