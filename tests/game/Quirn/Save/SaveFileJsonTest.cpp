/*
 * Checks the JSON text of save records in both directions: the exact text of chosen records, round
 * trips through toJson and back, and the messages for text that is refused. The longest test joins
 * all the steps: it changes a byte of a written file, reads it, shows it as JSON, parses that and
 * writes it again, expecting the same bytes. Floats are compared by their bits in the player round
 * trips, because == calls a NaN unequal to itself and cannot tell -0 from 0.
 */
#include "Quirn/Save/SaveFileJson.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"

#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace Quirn::Common {
namespace {

using test_support::sameBits;

// Gives NaNs with chosen bits, which numeric_limits and literals do not offer.
float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(SaveFileJson, PlayerTextNamesEveryField) {
    // One added price accounts for the capacity of 4 and the version of 1, though the constructor
    // is given neither.
    EXPECT_EQ(toJson(PlayerData("Level01", 100.0f, 3, 1, 1, 0, {0.5f})),
              R"({"level":"Level01","resource":100,"playCounter":3,"progressStartLevel":1,"progressEndLevel":1,)"
              R"("monsterIndex":0,"prices":[0.5],"pricesCapacity":4,"pricesVersion":1})");
    EXPECT_EQ(toJson(GridData({{7, 8}, {-1, 2}})), R"({"currentGrid":[[7,8],[-1,2]],"hasStorage":true,"version":2,"hashSize":3})");
}

TEST(SaveFileJson, PlayerRoundTripsThroughText) {
    // No run of adds leads to a capacity of 9 or a version of -4, so these come back only if the
    // text carries them.
    PlayerData roomy("x", 1.0f, 1, 1, 1, 1, {1.0f});
    roomy.pricesCapacity = 9;
    roomy.pricesVersion = -4;
    // The string that starts with a zero byte needs its length of 7 spelled out, or it would end
    // at once: three control bytes and one four-byte UTF-8 character. JSON has no number for
    // infinity or NaN, and the NaNs here differ in sign and payload, all of which has to survive.
    const PlayerData cases[] = {
        PlayerData("VoxelLoaderNewRunnerTutorial", std::numeric_limits<float>::infinity(), 1, 1, 1, 0),
        PlayerData(std::nullopt, -0.0f, std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 2),
        PlayerData("\"quoted\" \xC3\xA9\xE6\x97\xA5\n", 0.1f, 1, 1, 1, 0,
                   {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::denorm_min(), 3.4028235e38f}),
        PlayerData(std::string("\0\x01\x7F\xF0\x9F\x9A\xA4", 7), fromBits(0xFFC00000), 1, 1, 1, 0,
                   {fromBits(0x7F800001), fromBits(0xFFFFFFFF)}),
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

TEST(SaveFileJson, NullsAndSpareSlotsHaveTheirOwnText) {
    // A null list differs from an empty one: its text is a bare null, with no capacity or version
    // beside it.
    PlayerData nullList("A", 1.0f, 1, 1, 1, 0);
    nullList.pricesNull = true;
    EXPECT_EQ(toJson(nullList), R"({"level":"A","resource":1,"playCounter":1,"progressStartLevel":1,)"
                                R"("progressEndLevel":1,"monsterIndex":0,"prices":null})");
    PlayerData spare("A", fromBits(0xFFC00000), 1, 1, 1, 0, {0.5f});
    // Spare slots lie behind the prices in use. With one price and two tail entries, three of the
    // four slots are spelled out.
    spare.pricesTail = {0.0f, -0.0f};
    // The NaN becomes a string holding its bits, and the second tail entry keeps its minus sign as
    // -0.0.
    EXPECT_EQ(toJson(spare), R"j({"level":"A","resource":"NaN(0xffc00000)","playCounter":1,"progressStartLevel":1,)j"
                             R"("progressEndLevel":1,"monsterIndex":0,"prices":[0.5],"pricesCapacity":4,)"
                             R"("pricesVersion":1,"pricesTail":[0,-0.0]})");
    GridData nullGrid;
    nullGrid.nullGrid = true;
    EXPECT_EQ(toJson(nullGrid), R"({"currentGrid":null})");
    for (const PlayerData& player : {nullList, spare}) {
        const auto read = playerFromJson(toJson(player));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->pricesNull, player.pricesNull);
        ASSERT_EQ(read->pricesTail.size(), player.pricesTail.size());
        for (std::size_t i = 0; i < player.pricesTail.size(); ++i) {
            EXPECT_TRUE(sameBits(read->pricesTail[i], player.pricesTail[i]));
        }
        EXPECT_TRUE(sameBits(read->resource, player.resource));
    }
    // The result is an optional, so a failed parse compares unequal and fails here too.
    EXPECT_EQ(gridFromJson(toJson(nullGrid)), nullGrid);
}

TEST(SaveFileJson, TheKindOfRecordComesFromItsFields) {
    // A single grid field is enough to make a grid, even with the value 0. Text without one, down
    // to an empty object, is read as a player.
    const auto grid = recordFromJson(R"({"hashSize":0})");
    ASSERT_TRUE(grid);
    EXPECT_TRUE(std::holds_alternative<GridData>(*grid));
    for (const char* player : {"{}", R"({"level":"A"})"}) {
        const auto read = recordFromJson(player);
        ASSERT_TRUE(read) << player;
        EXPECT_TRUE(std::holds_alternative<PlayerData>(*read)) << player;
    }
    std::string error;
    // A broken grid is an error and does not fall back to being a player.
    EXPECT_FALSE(recordFromJson(R"({"currentGrid":[[1,"x"]]})", &error));
    EXPECT_EQ(error, "'currentGrid' is not a 32-bit integer");
}

// std::get throws if the record holds neither a player nor a grid.
std::string writeRecord(const SaveRecord& record) {
    if (const auto* player = std::get_if<PlayerData>(&record)) {
        return SaveFileWriter::writePlayer(*player);
    }
    return SaveFileWriter::writeGrid(std::get<GridData>(record));
}

// The bytes that hold values in `a`: where a file of the same layout with every value changed differs.
std::vector<std::size_t> valueBytes(const std::string& a, const std::string& b) {
    // A size mismatch is recorded but does not stop the function, so the loop checks both lengths.
    EXPECT_EQ(a.size(), b.size());
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            at.push_back(i);
        }
    }
    return at;
}

// Any value a file in the writer's layout may hold (changed one byte at a time) survives reading,
// showing as text, reading the text and writing: the file comes back byte for byte.
TEST(SaveFileJson, EveryValueOfAFileComesBackThroughTheText) {
    PlayerData player("Lv1", std::numeric_limits<float>::infinity(), 3, 1, 1, 0,
                      {0.5f, -std::numeric_limits<float>::infinity()});
    player.pricesVersion = 2;
    // Values are picked so that each byte of a number differs from its counterpart: infinity is
    // 0x7F800000 against 0x007FFFFF here, and 0.5 is 0x3F000000 against 0xC0FFFFFF. The level has
    // to keep its three letters, or the layouts would shift apart.
    PlayerData otherValues("Mw2", fromBits(0x007FFFFF), ~3, ~1, ~1, ~0, {fromBits(~0x3F000000u)});
    // One price and three tail slots fill the same four places as the other player's two prices
    // and two unused slots, so the files stay equally long.
    otherValues.pricesTail = {fromBits(0x007FFFFF), fromBits(0xFFFFFFFF), fromBits(0xFFFFFFFF)};
    otherValues.pricesCapacity = 4;
    otherValues.pricesVersion = ~2;
    GridData grid({{7, 8}, {-1, 2}, {3, 30}});
    GridData otherGrid({{~7, ~8}, {~-1, ~2}, {~3, ~30}});
    otherGrid.version = ~3;
    otherGrid.hashSize = 5;

    const std::pair<std::string, std::string> files[] = {
        {SaveFileWriter::writePlayer(player), SaveFileWriter::writePlayer(otherValues)},
        {SaveFileWriter::writeGrid(grid), SaveFileWriter::writeGrid(otherGrid)},
    };
    int accepted = 0;
    for (const auto& [file, other] : files) {
        for (std::size_t at : valueBytes(file, other)) {
            // Flips the lowest bit, two single higher bits, then all eight.
            for (uint8_t damage : {uint8_t{0x01}, uint8_t{0x40}, uint8_t{0x80}, uint8_t{0xFF}}) {
                std::string changed = file;
                changed[at] = static_cast<char>(changed[at] ^ damage);
                std::string error;
                const auto content = SaveFileReader::read(changed, &error);
                if (!content) {
                    continue; // a duplicate key, an impossible size, invalid UTF-8
                }
                ++accepted;
                // Only value bytes change, not class or member names, so whatever still reads is a
                // player or a grid.
                const std::string text = content->player() ? toJson(*content->player()) : toJson(*content->grid());
                const auto record = recordFromJson(text, &error);
                ASSERT_TRUE(record) << text << ": " << error;
                EXPECT_TRUE(writeRecord(*record) == changed) << "byte " << at << " ^ " << int(damage) << ": " << text;
            }
        }
    }
    // Without this the test would pass even if the reader refused each changed file.
    EXPECT_GT(accepted, 200);
}

TEST(SaveFileJson, GridRoundTripsThroughText) {
    // A dictionary whose pairs were removed keeps its storage, so it must not turn into the
    // default GridData, which has none.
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
    // The expected player is built by the constructor, so a missing capacity and version must
    // match those of five adds.
    EXPECT_EQ(*player, PlayerData("A", 0.0f, 0, 0, 0, 0, {1, 2, 3, 4, 5}));
    const auto grid = gridFromJson(R"({"currentGrid":[[1,2],[3,4]]})");
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, GridData({{1, 2}, {3, 4}}));
    const auto emptied = gridFromJson(R"({"hasStorage":true})");
    ASSERT_TRUE(emptied);
    // Storage with no stated size gets 3, even without pairs.
    EXPECT_EQ(emptied->hashSize, 3);
}

TEST(SaveFileJson, RejectsWhatNoSaveFileCanHold) {
    // Each text is paired with a fragment its message must contain. 3000000000 is above the 32-bit
    // limit of 2147483647, and one price plus one tail slot do not fit a capacity of 1. The last
    // two NaN texts are a digit short, one of them filled up with a space.
    const std::pair<const char*, const char*> players[] = {
        {"{", "line"},
        {"[1]", "not an object"},
        {R"({"level":5})", "'level'"},
        {R"({"resource":"lots"})", "'resource'"},
        {R"({"playCounter":1.5})", "'playCounter'"},
        {R"({"playCounter":3000000000})", "'playCounter'"},
        {R"({"prices":[1],"pricesCapacity":0})", "'pricesCapacity'"},
        {R"({"playcounter":1})", "unknown field 'playcounter'"},
        {R"({"prices":null,"pricesCapacity":4})", "'pricesCapacity' is given for a null 'prices'"},
        {R"({"prices":[1],"pricesTail":[2],"pricesCapacity":1})", "'pricesCapacity'"},
        {R"j({"resource":"NaN(0x3f800000)"})j", "'resource'"}, // the bits of 1, not of a NaN
        {R"j({"resource":"NaN(0x7fc0000)"})j", "'resource'"},
        {R"j({"resource":"NaN(0x 7fc0000)"})j", "'resource'"},
    };
    for (const auto& [text, message] : players) {
        std::string error;
        EXPECT_FALSE(playerFromJson(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
    // These fields contradict each other: pairs need storage, and storage needs a hash size above
    // 0.
    const std::pair<const char*, const char*> grids[] = {
        {R"({"currentGrid":[[1,2,3]]})", "[key, value]"},
        {R"({"currentGrid":[[1,2],[1,3]]})", "key 1 twice"},
        {R"({"currentGrid":[[1,2]],"hasStorage":false})", "'hasStorage'"},
        {R"({"hasStorage":true,"hashSize":0})", "'hashSize'"},
        {R"({"currentGrid":null,"hasStorage":false})", "'hasStorage' is given for a null 'currentGrid'"},
    };
    for (const auto& [text, message] : grids) {
        std::string error;
        EXPECT_FALSE(gridFromJson(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    }
}

} // namespace
} // namespace Quirn::Common
