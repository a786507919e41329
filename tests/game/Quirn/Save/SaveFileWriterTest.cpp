#include "HexFixture.h"

#include "Quirn/Save/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace Quirn::Common {
namespace {

// Hex dump of the first difference, so a mismatch shows where the layouts part.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    char text[96];
    std::snprintf(text, sizeof text, "sizes %zu vs %zu, first difference at 0x%zx", actual.size(), expected.size(), at);
    return text;
}

TEST(SaveFileWriter, PlayerMatchesTheStandardWritersBytes) {
    const PlayerData player("Level01", 100.0f, 3, 1, 1, 0, {0.5f});
    const std::string expected = savetest::loadHexFixture("player_level01.hex");
    const std::string actual = SaveFileWriter::writePlayer(player);
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
}

TEST(SaveFileWriter, GridMatchesTheStandardWritersBytes) {
    const GridData grid({{7, 8}});
    const std::string expected = savetest::loadHexFixture("grid_one_pair.hex");
    const std::string actual = SaveFileWriter::writeGrid(grid);
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
}

TEST(SaveFileWriter, PlayerSizeFollowsLevelAndCapacity) {
    struct Case {
        std::optional<std::string> level;
        std::size_t prices;
        std::size_t size;
    };
    const Case cases[] = {
        {std::nullopt, 0, 557 + 1},                        // null level: one ObjectNull byte
        {"VoxelLoaderNewRunnerTutorial", 0, 557 + 5 + 1 + 28}, // the new game's save, empty list
        {std::string(200, 'x'), 0, 557 + 5 + 2 + 200},         // two-byte length prefix
        {"a", 5, 557 + 5 + 1 + 1 + 4 * 8},                     // five adds grow the array to 8
    };
    for (const Case& c : cases) {
        const PlayerData player(c.level, 0.0f, 1, 1, 1, 0, std::vector<float>(c.prices, 1.0f));
        EXPECT_EQ(SaveFileWriter::writePlayer(player).size(), c.size) << c.prices << " prices";
    }
}

TEST(SaveFileWriter, GridSizeFollowsTheDictionaryState) {
    GridData emptiedAgain;
    emptiedAgain.hasStorage = true;
    emptiedAgain.version = 2;
    emptiedAgain.hashSize = 3;
    EXPECT_EQ(SaveFileWriter::writeGrid(GridData{}).size(), 945u);
    EXPECT_EQ(SaveFileWriter::writeGrid(emptiedAgain).size(), 1438u);
    EXPECT_EQ(SaveFileWriter::writeGrid(GridData({{1, 1}, {2, 2}, {3, 3}})).size(), 1438u + 259 + 17 * 2);
}

TEST(PlayerData, CapacityFollowsTheListsGrowth) {
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {33, 64}};
    for (auto [adds, capacity] : cases) {
        EXPECT_EQ(PlayerData::capacityAfterAdds(adds), capacity) << adds;
    }
}

TEST(GridData, HashSizeFollowsTheMeasuredSteps) {
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {8, 17},
                                                     {18, 37}, {38, 89}, {40, 89}};
    for (auto [adds, hashSize] : cases) {
        EXPECT_EQ(GridData::hashSizeAfterAdds(adds), hashSize) << adds;
    }
}

} // namespace
} // namespace Quirn::Common
