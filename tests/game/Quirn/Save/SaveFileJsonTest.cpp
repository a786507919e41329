#include "Quirn/Save/SaveFileJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace Quirn::Common {
namespace {

bool sameBits(float a, float b) {
    // NaN payloads do not survive text; any NaN stays a NaN.
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST(SaveFileJson, PlayerTextNamesEveryField) {
    EXPECT_EQ(toJson(PlayerData("Level01", 100.0f, 3, 1, 1, 0, {0.5f})),
              R"({"level":"Level01","resource":100,"playCounter":3,"progressStartLevel":1,"progressEndLevel":1,)"
              R"("monsterIndex":0,"prices":[0.5],"pricesCapacity":4,"pricesVersion":1})");
    EXPECT_EQ(toJson(GridData({{7, 8}, {-1, 2}})), R"({"currentGrid":[[7,8],[-1,2]],"hasStorage":true,"version":2,"hashSize":3})");
}

TEST(SaveFileJson, PlayerRoundTripsThroughText) {
    PlayerData roomy("x", 1.0f, 1, 1, 1, 1, {1.0f});
    roomy.pricesCapacity = 9;
    roomy.pricesVersion = -4;
    const PlayerData cases[] = {
        PlayerData("VoxelLoaderNewRunnerTutorial", std::numeric_limits<float>::infinity(), 1, 1, 1, 0),
        PlayerData(std::nullopt, -0.0f, std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 2),
        PlayerData("\"quoted\" \xC3\xA9\xE6\x97\xA5\n", 0.1f, 1, 1, 1, 0,
                   {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::denorm_min(), 3.4028235e38f}),
        roomy,
    };
    for (const PlayerData& player : cases) {
        const std::string text = toJson(player);
        std::string error;
        const auto read = playerFromJson(text, &error);
        ASSERT_TRUE(read) << text << ": " << error;
        EXPECT_EQ(read->level, player.level) << text;
        EXPECT_TRUE(sameBits(read->resource, player.resource)) << text;
        EXPECT_EQ(read->playCounter, player.playCounter);
        EXPECT_EQ(read->progressStartLevel, player.progressStartLevel);
        EXPECT_EQ(read->progressEndLevel, player.progressEndLevel);
        EXPECT_EQ(read->monsterIndex, player.monsterIndex);
        ASSERT_EQ(read->prices.size(), player.prices.size()) << text;
        for (std::size_t i = 0; i < player.prices.size(); ++i) {
            EXPECT_TRUE(sameBits(read->prices[i], player.prices[i])) << text;
        }
        EXPECT_EQ(read->pricesCapacity, player.pricesCapacity);
        EXPECT_EQ(read->pricesVersion, player.pricesVersion);
    }
}

TEST(SaveFileJson, GridRoundTripsThroughText) {
    GridData emptied;
    emptied.hasStorage = true;
    emptied.version = 2;
    emptied.hashSize = 3;
    const GridData cases[] = {GridData{}, emptied, GridData({{1, 10}, {4, 40}, {3, 30}}),
                              GridData({{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}})};
    for (const GridData& grid : cases) {
        const std::string text = toJson(grid);
        std::string error;
        const auto read = gridFromJson(text, &error);
        ASSERT_TRUE(read) << text << ": " << error;
        EXPECT_EQ(*read, grid) << text;
    }
}

TEST(SaveFileJson, MissingBookkeepingIsWhatAddsGive) {
    const auto player = playerFromJson(R"({"level":"A","prices":[1,2,3,4,5]})");
    ASSERT_TRUE(player);
    EXPECT_EQ(*player, PlayerData("A", 0.0f, 0, 0, 0, 0, {1, 2, 3, 4, 5}));
    const auto grid = gridFromJson(R"({"currentGrid":[[1,2],[3,4]]})");
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, GridData({{1, 2}, {3, 4}}));
    const auto emptied = gridFromJson(R"({"hasStorage":true})");
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->hashSize, 3);
}

TEST(SaveFileJson, RejectsWhatNoSaveFileCanHold) {
    const std::pair<const char*, const char*> players[] = {
        {"{", "line"},
        {"[1]", "not an object"},
        {R"({"level":5})", "'level'"},
        {R"({"resource":"lots"})", "'resource'"},
        {R"({"playCounter":1.5})", "'playCounter'"},
        {R"({"playCounter":3000000000})", "'playCounter'"},
        {R"({"prices":[1],"pricesCapacity":0})", "'pricesCapacity'"},
        {R"({"playcounter":1})", "unknown field 'playcounter'"},
    };
    for (const auto& [text, message] : players) {
        std::string error;
        EXPECT_FALSE(playerFromJson(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
    const std::pair<const char*, const char*> grids[] = {
        {R"({"currentGrid":[[1,2,3]]})", "[key, value]"},
        {R"({"currentGrid":[[1,2],[1,3]]})", "key 1 twice"},
        {R"({"currentGrid":[[1,2]],"hasStorage":false})", "'hasStorage'"},
        {R"({"hasStorage":true,"hashSize":0})", "'hashSize'"},
    };
    for (const auto& [text, message] : grids) {
        std::string error;
        EXPECT_FALSE(gridFromJson(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

} // namespace
} // namespace Quirn::Common
