#pragma once
// A test's own clean start for game code: an empty data folder of its own, so saves and settings start
// empty and no case meets another's files, and no settings store or game manager left over from before.
#include "Quirn/State/GameManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class FreshGameState {
public:
    FreshGameState() = default;
    FreshGameState(const FreshGameState&) = delete;
    FreshGameState& operator=(const FreshGameState&) = delete;
    ~FreshGameState() { end(); }

    // The data folder becomes "wakefire-<name>-<process>-<test>" in the temp folder, emptied, and made at
    // once unless `made` is false (then the first save makes it, and the settings store finds none).
    void begin(const std::string& name, bool made = true) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-'); // a parameterised case's "Name/2"
        folder_ = std::filesystem::temp_directory_path() / ("wakefire-" + name + "-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(folder_);
        if (made) std::filesystem::create_directories(folder_);
        engine::DataFolder::set(folder_);
        engine::SettingsStore::resetInstance();
        Quirn::Common::GameManager::instance.reset();
    }

    // Lets the game manager and the settings store go, then removes the folder. A world that still
    // saves as it goes should be gone first.
    void end() {
        if (folder_.empty()) return;
        Quirn::Common::GameManager::instance.reset();
        engine::SettingsStore::resetInstance();
        std::error_code ignored; // also run from the destructor
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace test_support
