/*
 * Checks the save-file writer from three sides: exact bytes against stored hex fixtures, file
 * sizes worked out by hand, and round trips through the reader. The size tests build on one fixed
 * base and add the cost of each variable part, so a failing number points at the record that
 * changed. The refusal test pairs the largest accepted inputs with slightly larger or
 * contradictory ones and looks for a telling fragment of the thrown message. The last two tests
 * pin the growth tables behind list capacity and hash size.
 */
#include "HexFixture.h"

#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace Quirn::Common {
namespace {

// Hex dump of the first difference, so a mismatch shows where the layouts part.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    // Both bounds are needed: when one string is a prefix of the other, the offset ends at the
    // shorter size.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    // With 64-bit sizes the longest text is 90 characters plus the terminator, so 96 bytes hold
    // it.
    char text[96];
    std::snprintf(text, sizeof text, "sizes %zu vs %zu, first difference at 0x%zx", actual.size(), expected.size(), at);
    return text;
}

TEST(SaveFileWriter, PlayerMatchesTheStandardWritersBytes) {
    const PlayerData player("Level01", 100.0f, 3, 1, 1, 0, {0.5f});
    const std::string expected = savetest::loadHexFixture("player_level01.hex");
    const std::string actual = SaveFileWriter::writePlayer(player);
    // Compared as a bool because EXPECT_EQ would print both binary strings in full on a mismatch.
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
}

TEST(SaveFileWriter, GridMatchesTheStandardWritersBytes) {
    const GridData grid({{7, 8}});
    const std::string expected = savetest::loadHexFixture("grid_one_pair.hex");
    const std::string actual = SaveFileWriter::writeGrid(grid);
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
}

// A non-null level costs one tag byte, a four-byte id, the length prefix and the text. The list
// adds four bytes for each slot of capacity, used or not.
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

// An untouched grid has no pair array, while one that was filled and emptied still writes its
// storage, hence 945 against 1438 bytes. The first pair costs 259 bytes because it carries the
// class layout. Each later pair takes 17: a tag, two ids, the key and the value.
TEST(SaveFileWriter, GridSizeFollowsTheDictionaryState) {
    GridData emptiedAgain;
    emptiedAgain.hasStorage = true;
    emptiedAgain.version = 2;
    emptiedAgain.hashSize = 3;
    EXPECT_EQ(SaveFileWriter::writeGrid(GridData{}).size(), 945u);
    EXPECT_EQ(SaveFileWriter::writeGrid(emptiedAgain).size(), 1438u);
    EXPECT_EQ(SaveFileWriter::writeGrid(GridData({{1, 1}, {2, 2}, {3, 3}})).size(), 1438u + 259 + 17 * 2);
}

TEST(SaveFileWriter, NullListsAndDictionariesAreNullRecords) {
    PlayerData nullList(std::nullopt, 1.0f, 1, 1, 1, 0);
    nullList.pricesNull = true;
    GridData nullGrid;
    nullGrid.nullGrid = true;
    const std::string player = SaveFileWriter::writePlayer(nullList);
    const std::string grid = SaveFileWriter::writeGrid(nullGrid);
    // After the fixed start come one byte for the null level, 20 for the five four-byte fields,
    // then the null list and the end record.
    EXPECT_EQ(player.size(), 0x157u + 1 + 20 + 2);
    EXPECT_EQ(grid.size(), 359u);
    EXPECT_EQ(player.substr(player.size() - 2), "\x0A\x0B");
    EXPECT_EQ(grid.substr(grid.size() - 2), "\x0A\x0B");
    std::string error;
    EXPECT_TRUE(SaveFileReader::read(player, &error)->player()->pricesNull) << error;
    EXPECT_TRUE(SaveFileReader::read(grid, &error)->grid()->nullGrid) << error;
}

// The writer's bounds are the reader's: the largest file it writes reads back, one step more is refused.
TEST(SaveFileWriter, RefusesWhatTheReaderWouldRefuse) {
    auto player = [](std::optional<std::string> level, int32_t capacity) {
        PlayerData data(std::move(level), 0.0f, 1, 1, 1, 0);
        data.pricesCapacity = capacity;
        return data;
    };
    // With a null level the file is 558 + 4 * 1048436 = 4194302 bytes, two under the limit of
    // 4194304. One more slot gives the 4194306 refused below.
    const PlayerData largest[] = {player(std::nullopt, 1048436), player(std::string(65536, 'L'), 0)};
    for (const PlayerData& data : largest) {
        std::string error;
        const std::string bytes = SaveFileWriter::writePlayer(data);
        EXPECT_TRUE(SaveFileReader::read(bytes, &error)) << error;
    }

    PlayerData nullWithItems = player("A", 0);
    nullWithItems.pricesNull = true;
    nullWithItems.prices = {1.0f};
    struct Case {
        PlayerData data;
        const char* says;
    };
    // A capacity of 1048577 already needs more than 4194304 bytes for its slots alone, and
    // 2000000000 slots would overflow a 32-bit byte count. In the UTF-8 case C3 opens a two-byte
    // sequence that 28 cannot continue.
    const Case players[] = {
        {player(std::nullopt, 1048437), "the file would be 4194306 bytes"},
        {player("A", 1048577), "'pricesCapacity'"},
        {player("A", 2000000000), "'pricesCapacity'"},
        {player(std::string(65537, 'L'), 0), "'level'"},
        {player(std::string("\xC3\x28"), 0), "'level' is not valid UTF-8"},
        {nullWithItems, "'prices' is null"},
    };
    for (const Case& c : players) {
        try {
            SaveFileWriter::writePlayer(c.data);
            // Reached only when nothing was thrown, so a silent success also fails the test.
            ADD_FAILURE() << c.says << " was written";
        } catch (const SaveFileError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << refused.what();
        }
    }

    GridData nullWithPairs;
    nullWithPairs.nullGrid = true;
    nullWithPairs.currentGrid = {{1, 2}};
    GridData twice;
    twice.currentGrid = {{1, 2}, {1, 3}};
    GridData bucketsWithoutStorage;
    bucketsWithoutStorage.hashSize = 3;
    std::vector<std::pair<int32_t, int32_t>> many;
    // At 17 bytes a pair, 250000 pairs come to about 4.25 million bytes, past the file limit.
    for (int32_t key = 0; key < 250000; ++key) {
        many.emplace_back(key, 0);
    }
    const std::pair<GridData, const char*> grids[] = {
        {nullWithPairs, "'currentGrid' is null"},
        {twice, "the key 1 twice"},
        {bucketsWithoutStorage, "'hashSize'"},
        {GridData(many), "more than a save file may hold"},
    };
    for (const auto& [grid, says] : grids) {
        try {
            SaveFileWriter::writeGrid(grid);
            ADD_FAILURE() << says << " was written";
        } catch (const SaveFileError& refused) {
            EXPECT_NE(std::string(refused.what()).find(says), std::string::npos) << refused.what();
        }
    }
}

TEST(PlayerData, CapacityFollowsTheListsGrowth) {
    // The first add makes room for 4 and each overflow doubles it, so the fifth add gives 8 and
    // the 33rd gives 64.
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {33, 64}};
    for (auto [adds, capacity] : cases) {
        EXPECT_EQ(PlayerData::capacityAfterAdds(adds), capacity) << adds;
    }
}

TEST(GridData, HashSizeFollowsTheMeasuredSteps) {
    // The table grows only when an add finds it full: three entries fit in 3 buckets, and the
    // fourth moves it to 7.
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {8, 17},
                                                     {18, 37}, {38, 89}, {40, 89}};
    for (auto [adds, hashSize] : cases) {
        EXPECT_EQ(GridData::hashSizeAfterAdds(adds), hashSize) << adds;
    }
}

} // namespace
} // namespace Quirn::Common
