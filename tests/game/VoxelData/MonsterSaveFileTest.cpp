// The monster files of the save system: round trips, missing and damaged files, and names that must
// not escape the data folder or meet another monster's (or a shield's) file.
#include "Quirn/State/SaveLoadSystem.h"
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using Quirn::Common::MonsterDocumentWriter;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::VoxelData;
using Quirn::Common::VoxelFileKind;

// Each case calls the static SaveLoadSystem functions and then looks at the data folder itself,
// with expected paths built from gameState.folder(), so a wrong file name shows up as well as a
// wrong record. SetUp and TearDown bracket every case with the same named state. The cases that
// count directory entries hold only while nothing else writes to that folder.
class MonsterSaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("monster-file", false);
    }
    void TearDown() override { gameState.end(); }

    // Two chunks of different length, two records and one, so swapped or merged chunks cannot
    // compare equal. Values such as 0.1f and 1.0f / 3.0f have no exact binary form and test
    // whether the text keeps enough digits, and both settings of the last flag appear.
    static std::vector<std::vector<VoxelData>> twoChunks() {
        return {{VoxelData({-2, 2, 400}, {0.88f, 0, 0.1f}, {{0.15625f, 0.90625f}}, true),
                 VoxelData({-2, 2, 400}, {0, 0.88f, 0}, {{0.1f, 0.2f}}, false)},
                {VoxelData({3, 1, 401.5f}, {-0.88f, 0, 0}, {{1.0f / 3.0f, 0.5f}}, true)}};
    }

    test_support::FreshGameState gameState;
};

TEST_F(MonsterSaveFile, SavingWritesTheDocumentAndLoadingGivesTheSameRecords) {
    SaveLoadSystem::SaveMonster("Monster_Kraken", twoChunks());
    const std::filesystem::path path = gameState.folder() / "Monster_Kraken.json";
    ASSERT_TRUE(std::filesystem::exists(path)) << "a safe name is used verbatim";
    const auto loaded = SaveLoadSystem::LoadMonster("Monster_Kraken");
    ASSERT_TRUE(loaded.has_value());
    // Stops the case here if the count is wrong, because the next two checks index chunks 0 and 1.
    ASSERT_EQ(loaded->voxelData.size(), 2u);
    EXPECT_EQ(loaded->voxelData[0].voxelData, twoChunks()[0]);
    EXPECT_EQ(loaded->voxelData[1].voxelData, twoChunks()[1]);
    // Writing the loaded document again must give the bytes on disk, so nothing is lost or
    // reformatted between a load and the next save.
    EXPECT_EQ(engine::FileSystem::readAll(path), MonsterDocumentWriter::write(*loaded));

    // The second document is shorter than the first, so any bytes left over from the earlier save
    // would show after it.
    SaveLoadSystem::SaveMonster("Monster_Kraken", {});
    EXPECT_EQ(engine::FileSystem::readAll(path), R"({"voxelData":[]})") << "a save replaces the earlier file";
    // The name was saved twice, yet the folder may hold one entry. The empty braces build the end
    // iterator, so the distance is the number of entries.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gameState.folder()), {}), 1) << "no temporary file is left";
}

// Every kind of unusable file gives an empty optional, and the log level tells them apart: a
// missing file is a warning, a damaged one an error. One capture covers the whole case, so each
// log check looks for text that belongs to its own file.
TEST_F(MonsterSaveFile, AMissingFileWarnsAndADamagedOneIsLoggedAndKept) {
    engine::LogCapture capture;
    EXPECT_FALSE(SaveLoadSystem::LoadMonster("Monster_Nobody").has_value());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "Save file not found in " + (gameState.folder() / "Monster_Nobody.json").string()));

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the load. Offsets count from zero: the key "active" and its quotes take bytes 29 to 36, the
    // colon is byte 37, and the cut-off "tru" begins at byte 38, which the error must name.
    std::ofstream(gameState.folder() / "Monster_Bad.json") << R"({"voxelData":[{"voxelData":[{"active":tru}]}]})";
    EXPECT_FALSE(SaveLoadSystem::LoadMonster("Monster_Bad").has_value());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "byte 38: expected true or false"));
    // Refusing a damaged file must leave it in place.
    EXPECT_TRUE(std::filesystem::exists(gameState.folder() / "Monster_Bad.json"));

    // A file of zero bytes exists but holds no document, so it must fail to load and not come back
    // as a monster without chunks.
    std::ofstream(gameState.folder() / "Monster_Empty.json") << "";
    EXPECT_FALSE(SaveLoadSystem::LoadMonster("Monster_Empty").has_value());

    // A sparse file far past any monster is refused by its size, without being read.
    std::ofstream(gameState.folder() / "Monster_Huge.json").close();
    // Sets the length to 2^40 bytes without writing them. The shift is done on uintmax_t because a
    // plain int cannot hold the result.
    std::filesystem::resize_file(gameState.folder() / "Monster_Huge.json", std::uintmax_t{1} << 40);
    EXPECT_FALSE(SaveLoadSystem::LoadMonster("Monster_Huge").has_value());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Monster_Huge.json is damaged: it is larger than"));
}

TEST_F(MonsterSaveFile, AFileOfMoreChunksThanTheGameBuildsIsRefusedNamingTheFile) {
    std::string text = R"({"voxelData":[)";
    // The loop runs up to and including kMaxChunks, so it writes exactly one chunk too many. Each
    // chunk is otherwise tiny, which leaves the count as the thing to refuse.
    for (std::size_t c = 0; c <= Quirn::Common::MonsterDocumentReader::kMaxChunks; ++c)
        text += std::string(c ? "," : "") + R"({"voxelData":[{"active":true}]})";
    // An output stream does not create missing folders, and no save comes before it in this case.
    std::filesystem::create_directories(gameState.folder());
    std::ofstream(gameState.folder() / "Monster_Swarm.json") << text + "]}";
    engine::LogCapture capture;
    EXPECT_FALSE(SaveLoadSystem::LoadMonster("Monster_Swarm").has_value());
    // The full path must come first in the message; the byte offset after it is left open.
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, (gameState.folder() / "Monster_Swarm.json").string() +
                                                              " is damaged: byte "));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "more than 4096 chunks"));
}

// Monster_B is the witness: it is saved beside Monster_A and must still load after two deletes of
// its neighbour.
TEST_F(MonsterSaveFile, DeletingRemovesOnlyThatMonstersFile) {
    SaveLoadSystem::SaveMonster("Monster_A", twoChunks());
    SaveLoadSystem::SaveMonster("Monster_B", twoChunks());
    SaveLoadSystem::DeleteMonster("Monster_A");
    SaveLoadSystem::DeleteMonster("Monster_A"); // nothing left to delete: no error
    EXPECT_FALSE(std::filesystem::exists(gameState.folder() / "Monster_A.json"));
    EXPECT_TRUE(SaveLoadSystem::LoadMonster("Monster_B").has_value());
}

TEST_F(MonsterSaveFile, NamesThatCouldLeaveTheFolderAreEscapedAndNeverMeet) {
    // The length 8 is needed for the name with the zero byte, since a string built from the bare
    // literal would stop at "nul".
    const std::vector<std::string> names = {"../../escape", "a/b", "..", ".", ".hidden", "", "%", "%2F",
                                            std::string("nul\0byte", 8), "back\\slash", "Monster Crab (2)"};
    std::set<std::string> paths;
    for (const std::string& name : names) {
        const std::filesystem::path path = SaveLoadSystem::MonsterPath(name);
        // A slash or a ".." kept as it stands would change the parent folder, so this comparison
        // catches it before anything is saved under the name.
        EXPECT_EQ(path.parent_path(), gameState.folder()) << name;
        // insert reports false in second when the path is already in the set, which is how two
        // names with one file are found.
        EXPECT_TRUE(paths.insert(path.string()).second) << "two names share " << path;
        SaveLoadSystem::SaveMonster(name, twoChunks());
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
    }
    EXPECT_EQ(SaveLoadSystem::MonsterPath("Monster Crab (2)"), (gameState.folder() / "Monster Crab (2).json").string());
    // Eleven names must leave eleven entries, so neither a shared file nor a leftover temporary
    // one goes unnoticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gameState.folder()), {}), static_cast<long>(names.size()));
    EXPECT_FALSE(std::filesystem::exists(gameState.folder().parent_path() / "escape.json"));
}

// The same name is used for both kinds, with values that differ: two chunks and a count of 120 for
// the monster, none and 9 for the shield. The shield is stored second, so a shared file or key
// would overwrite the monster's values.
TEST_F(MonsterSaveFile, AShieldNamedLikeAMonsterKeepsItsOwnFileAndCount) {
    SaveLoadSystem::SaveMonster("Monster_Kraken", twoChunks());
    SaveLoadSystem::StoreChunkCount("Monster_Kraken", 120);
    SaveLoadSystem::SaveMonster("Monster_Kraken", {}, VoxelFileKind::Shield);
    SaveLoadSystem::StoreChunkCount("Monster_Kraken", 9, VoxelFileKind::Shield);

    EXPECT_EQ(SaveLoadSystem::LoadMonster("Monster_Kraken")->voxelData.size(), 2u);
    EXPECT_EQ(SaveLoadSystem::LoadMonster("Monster_Kraken", VoxelFileKind::Shield)->voxelData.size(), 0u);
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount("Monster_Kraken"), 120);
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount("Monster_Kraken", VoxelFileKind::Shield), 9);
    EXPECT_EQ(engine::SettingsStore::instance().getInt("Monster_Kraken"), 120) << "a safe name is the key itself";
    // A monster whose name contains "Shield/" must not get the key of the shield X, as could
    // happen if the kind were only a prefix put before the raw name.
    EXPECT_NE(SaveLoadSystem::ChunkCountKey("Shield/X"), SaveLoadSystem::ChunkCountKey("X", VoxelFileKind::Shield));
}

} // namespace
