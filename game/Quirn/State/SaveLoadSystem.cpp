#include "Quirn/State/SaveLoadSystem.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace Quirn::Common {
namespace {

// Reads one save file; corrupt files are logged, another root class is silently nothing.
std::optional<SaveFileContent> readSaveFile(const std::string& path) {
    if (!engine::FileSystem::exists(path)) {
        engine::log::warn("Save file not found in {}", path);
        return std::nullopt;
    }
    // The size is checked before reading: a huge file is damaged, not something to hold in memory.
    bool tooLarge = false;
    const std::optional<std::string> bytes = engine::FileSystem::readAll(path, RecordParser::maxInputBytes, &tooLarge);
    if (tooLarge) {
        engine::log::error("Save file {} is damaged: it is larger than {} bytes", path, RecordParser::maxInputBytes);
        return std::nullopt;
    }
    if (!bytes) {
        engine::log::error("Cannot read save file {}", path);
        return std::nullopt;
    }
    std::string error;
    std::optional<SaveFileContent> content = SaveFileReader::read(*bytes, &error);
    if (!content) engine::log::error("Save file {} is damaged: {}", path, error);
    return content;
}

bool isPlainNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.' || c == '(' || c == ')';
}

} // namespace

std::string SaveLoadSystem::SafeName(const std::string& name) {
    // An empty name would make a hidden ".json"; "%" alone is what no other name escapes to.
    if (name.empty()) return "%";
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isPlainNameByte(c) && !(i == 0 && c == '.')) {
            safe += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        safe += '%';
        safe += kHex[byte >> 4];
        safe += kHex[byte & 15];
    }
    return safe;
}

std::string SaveLoadSystem::MonsterPath(const std::string& monsterName, VoxelFileKind kind) {
    const std::string folder = engine::DataFolder::path().string() + (kind == VoxelFileKind::Shield ? "/shields" : "");
    return folder + "/" + SafeName(monsterName) + ".json";
}

void SaveLoadSystem::SaveMonster(const std::string& monsterName, std::vector<std::vector<VoxelData>> voxelData,
                                 VoxelFileKind kind) {
    std::vector<MonsterDataVoxel> chunks;
    chunks.reserve(voxelData.size());
    for (std::vector<VoxelData>& list : voxelData) chunks.emplace_back(std::move(list));
    const std::string text = MonsterDocumentWriter::write(MonsterData(std::move(chunks)));
    const std::filesystem::path path = MonsterPath(monsterName, kind);
    if (kind == VoxelFileKind::Shield) std::filesystem::create_directories(path.parent_path());
    engine::FileSystem::replaceAtomically(path, text);
}

std::optional<MonsterData> SaveLoadSystem::LoadMonster(const std::string& monsterName, VoxelFileKind kind) {
    const std::string path = MonsterPath(monsterName, kind);
    if (!engine::FileSystem::exists(path)) {
        engine::log::warn("Save file not found in {}", path);
        return std::nullopt;
    }
    bool tooLarge = false;
    const std::optional<std::string> text =
        engine::FileSystem::readAll(path, MonsterDocumentReader::kMaxFileBytes, &tooLarge);
    if (!text) {
        if (tooLarge)
            engine::log::error("Monster file {} is damaged: it is larger than {} bytes", path,
                               MonsterDocumentReader::kMaxFileBytes);
        else
            engine::log::error("Cannot read monster file {}", path);
        return std::nullopt;
    }
    MonsterDocumentError error;
    std::optional<MonsterData> monster = MonsterDocumentReader::read(*text, &error);
    if (!monster) engine::log::error("Monster file {} is damaged: {}", path, error.empty() ? "it is empty" : error.describe());
    return monster;
}

void SaveLoadSystem::DeleteMonster(const std::string& monsterName, VoxelFileKind kind) {
    const std::string path = MonsterPath(monsterName, kind);
    if (engine::FileSystem::exists(path)) engine::FileSystem::remove(path);
}

std::string SaveLoadSystem::ChunkCountKey(const std::string& monsterName, VoxelFileKind kind) {
    return (kind == VoxelFileKind::Shield ? "Shield/" : "") + SafeName(monsterName);
}

int SaveLoadSystem::StoredChunkCount(const std::string& monsterName, VoxelFileKind kind) {
    return engine::SettingsStore::instance().getInt(ChunkCountKey(monsterName, kind), 0);
}

void SaveLoadSystem::StoreChunkCount(const std::string& monsterName, int chunkCount, VoxelFileKind kind) {
    engine::SettingsStore::instance().setInt(ChunkCountKey(monsterName, kind), chunkCount);
}

std::string SaveLoadSystem::PlayerPath() { return engine::DataFolder::path().string() + "/manager.quirn"; }

std::string SaveLoadSystem::GridPath() { return engine::DataFolder::path().string() + "/grid.quirn"; }

PlayerData SaveLoadSystem::MakePlayerData(const GameManager& manager) {
    PlayerData data(manager.currentLevel, manager.GetResource(0), manager.playCounter, manager.progressStartLevel,
                    manager.progressEndLevel, manager.monsterIndex, manager.prices);
    data.pricesCapacity = std::max(manager.pricesCapacity(), PlayerData::capacityAfterAdds(manager.prices.size()));
    return data;
}

void SaveLoadSystem::SavePlayer(const GameManager& manager) {
    PlayerData data = MakePlayerData(manager);
    std::string bytes;
    try {
        bytes = SaveFileWriter::writePlayer(data);
    } catch (const SaveFileError&) {
        // Spare list room kept from a loaded file may leave none for the level name saved now: drop the room
        // rather than every save from here on.
        data.pricesCapacity = PlayerData::capacityAfterAdds(data.prices.size());
        bytes = SaveFileWriter::writePlayer(data);
    }
    engine::FileSystem::replaceAtomically(PlayerPath(), bytes);
}

std::optional<PlayerData> SaveLoadSystem::LoadPlayer() {
    const std::optional<SaveFileContent> content = readSaveFile(PlayerPath());
    if (!content || !content->player()) return std::nullopt;
    return *content->player();
}

void SaveLoadSystem::SaveGrid(const std::vector<std::pair<int32_t, int32_t>>& grid) {
    engine::FileSystem::replaceAtomically(GridPath(), SaveFileWriter::writeGrid(GridData(grid)));
}

std::optional<GridData> SaveLoadSystem::LoadGrid() {
    const std::optional<SaveFileContent> content = readSaveFile(GridPath());
    if (!content || !content->grid()) return std::nullopt;
    return *content->grid();
}

} // namespace Quirn::Common
