/*
 * Turns an annotated hex dump into the bytes it describes, scanning each line from left to right
 * and choosing by the next character; the directory comes from an environment variable or, when
 * that is unset, a compile-time path.
 */
#include "HexFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace savetest {

std::string saveTestDataDir() {
    const char* root = std::getenv("WAKEFIRE_SOURCE_DIR");
    return std::string(root ? root : WAKEFIRE_SOURCE_DIR) + "/content/test-data/save";
}

std::string loadHexFixture(std::string_view name) {
    const std::string path = saveTestDataDir() + "/" + std::string(name);
    std::ifstream file(path);
    if (!file) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    std::string bytes;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '#') {
                break;
            }
            if (c == ' ') {
                ++i;
            } else if (c == '"') {
                const std::size_t close = line.find('"', i + 1);
                // Copied as it stands, so spaces and '#' inside quotes are plain bytes.
                bytes += line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else if (c == '@') {
                // A mark adds no bytes; it is compared with the count so far, in hex: after 16
                // bytes, @10 matches.
                std::size_t end = line.find(' ', i);
                end = end == std::string::npos ? line.size() : end;
                const auto expected = std::stoul(line.substr(i + 1, end - i - 1), nullptr, 16);
                EXPECT_EQ(bytes.size(), expected) << name << " line " << lineNumber << ": offset mark is off";
                i = end;
            } else {
                // Two digits make one byte.
                bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                i += 2;
            }
        }
    }
    return bytes;
}

} // namespace savetest
