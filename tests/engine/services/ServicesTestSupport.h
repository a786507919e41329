#pragma once
// A private data folder per test, so analytics lines and settings never leak between tests.
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace services_test {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wakefire-services-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
        engine::DataFolder::set(path_);
    }
    ~TempDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Each line of analytics.jsonl, parsed; a line that is not a JSON object fails the test.
    std::vector<engine::JsonValue> analyticsLines() const {
        std::vector<engine::JsonValue> lines;
        std::ifstream in(path_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            std::string error;
            auto parsed = engine::JsonReader::parse(line, &error);
            EXPECT_TRUE(parsed && parsed->isObject()) << "not a JSON object: " << line << " " << error;
            if (parsed) lines.push_back(std::move(*parsed));
        }
        return lines;
    }

private:
    std::filesystem::path path_;
};

inline std::string member(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue* found = object.find(key);
    return found && found->isString() ? found->asString() : std::string();
}

} // namespace services_test
