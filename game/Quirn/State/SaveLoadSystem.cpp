#include "Quirn/State/SaveLoadSystem.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileSystem.h"

namespace Quirn::Common {
namespace {

// Reads one save file; corrupt files are logged, another root class is silently nothing.
std::optional<SaveFileContent> readSaveFile(const std::string& path) {
    if (!engine::FileSystem::exists(path)) {
        engine::log::warn("Save file not found in{}", path);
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

} // namespace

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
