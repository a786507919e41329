#include "Quirn/State/SaveLoadSystem.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/State/MoneyCheck.h"
#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <system_error>

namespace Quirn::Common {
namespace {

// Sets a damaged file aside before a fresh game overwrites it at the first save, as the settings store
// does with a damaged database: the player (or a fix) may still get it back.
void keepAside(const std::string& path, const std::string& problem) {
    const std::string aside = path + ".corrupt";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        engine::log::error("Save file {} is damaged ({}) and cannot be kept aside: {}", path, problem, error.message());
        return;
    }
    engine::log::error("Save file {} is damaged ({}); kept it as {} and starting afresh", path, problem, aside);
}

// Reads one save file; corrupt files are logged and kept aside, another root class is silently nothing.
std::optional<SaveFileContent> readSaveFile(const std::string& path) {
    engine::BackgroundWriter::instance().flush(); // a save still on its way is read back as written
    if (!engine::FileSystem::exists(path)) {
        engine::log::warn("Save file not found in {}", path);
        return std::nullopt;
    }
    // The size is checked before reading: a huge file is damaged, not something to hold in memory.
    bool tooLarge = false;
    const std::optional<std::string> bytes = engine::FileSystem::readAll(path, RecordParser::maxInputBytes, &tooLarge);
    if (tooLarge) {
        keepAside(path, "it is larger than " + std::to_string(RecordParser::maxInputBytes) + " bytes");
        return std::nullopt;
    }
    if (!bytes) {
        // A folder or a pipe in the file's place is not damage to keep: the save will say it cannot write.
        engine::log::error("Cannot read save file {}", path);
        return std::nullopt;
    }
    std::string error;
    std::optional<SaveFileContent> content = SaveFileReader::read(*bytes, &error);
    if (!content) keepAside(path, error);
    return content;
}

// Which save files failed last time: a failure is logged when it starts, not at every save point
// after it, and the recovery is logged too. Told by whichever thread writes the saves (one at a time);
// never destroyed, since the writer may still report while the program ends.
class SaveFailures {
public:
    static SaveFailures& instance() {
        static SaveFailures& failures = *new SaveFailures;
        return failures;
    }
    void failed(const std::string& path, std::string_view what, std::string_view reason) {
        if (!failing_.insert(path).second) {
            engine::log::debug("Still cannot save {} {}: {}", what, path, reason);
            return;
        }
        engine::log::error("Failed saving {} {}: {}; the game goes on and tries again at the next save", what, path,
                           reason);
    }
    void saved(const std::string& path, std::string_view what) {
        if (failing_.erase(path) > 0) engine::log::info("Saved {} {} again", what, path);
    }

private:
    std::set<std::string> failing_;
};

// Writes what `bytes` makes in place of `path`, off the frame once the app runs the background writer
// (`bytes` then runs there, so it owns a snapshot of what it saves); never throws, so every save point
// can go on.
bool saveSafely(const std::filesystem::path& path, std::string_view what, std::function<std::string()> bytes) {
    return engine::BackgroundWriter::instance().write(
        path, std::move(bytes), [name = path.string(), what = std::string(what)](const std::string* failure) {
            if (failure) SaveFailures::instance().failed(name, what, *failure);
            else SaveFailures::instance().saved(name, what);
        });
}

// Spelled-out ASCII ranges do not depend on the locale. '%' and '/' are not in the set, nor are
// bytes of 0x80 and up, so SafeName escapes them.
bool isPlainNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.' || c == '(' || c == ')';
}

} // namespace

// Escapes each other byte as '%' and two hex digits: "a/b" becomes "a%2Fb". Since '%' is itself
// escaped, to "%25", two different names cannot end up the same. A dot is escaped only in first
// place, so ".x" becomes "%2Ex" while "a.b" stays.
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
        // A plain char may be signed; without the cast a byte such as 0xE9 could give a negative
        // index into kHex. As unsigned it yields 'E' and '9'.
        const auto byte = static_cast<unsigned char>(c);
        safe += '%';
        safe += kHex[byte >> 4];
        safe += kHex[byte & 15];
    }
    return safe;
}

// Shields get their own subfolder, so a shield and a monster of the same name do not overwrite
// each other.
std::string SaveLoadSystem::MonsterPath(const std::string& monsterName, VoxelFileKind kind) {
    const std::string folder = engine::DataFolder::path().string() + (kind == VoxelFileKind::Shield ? "/shields" : "");
    return folder + "/" + SafeName(monsterName) + ".json";
}

bool SaveLoadSystem::SaveMonster(const std::string& monsterName, std::vector<std::vector<VoxelData>> voxelData,
                                 VoxelFileKind kind) {
    const std::filesystem::path path = MonsterPath(monsterName, kind);
    auto lists = std::make_shared<std::vector<std::vector<VoxelData>>>(std::move(voxelData));
    return saveSafely(path, kind == VoxelFileKind::Shield ? "the shield file" : "the monster file", [path, kind, lists] {
        std::vector<std::vector<VoxelData>>& voxelData = *lists;
        std::vector<MonsterDataVoxel> chunks;
        chunks.reserve(voxelData.size());
        for (std::vector<VoxelData>& list : voxelData) chunks.emplace_back(std::move(list));
        std::string text = MonsterDocumentWriter::write(MonsterData(std::move(chunks)));
        if (kind == VoxelFileKind::Shield) std::filesystem::create_directories(path.parent_path());
        return text;
    });
}

std::optional<MonsterData> SaveLoadSystem::LoadMonster(const std::string& monsterName, VoxelFileKind kind) {
    const std::string path = MonsterPath(monsterName, kind);
    engine::BackgroundWriter::instance().flush();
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
    engine::BackgroundWriter::instance().flush(); // a save on its way would bring the file back
    if (engine::FileSystem::exists(path)) engine::FileSystem::remove(path);
}

// The '/' in the prefix cannot come from a name, because SafeName escapes it: a monster called
// "Shield/x" has the key "Shield%2Fx", while the shield "x" has "Shield/x".
std::string SaveLoadSystem::ChunkCountKey(const std::string& monsterName, VoxelFileKind kind) {
    return (kind == VoxelFileKind::Shield ? "Shield/" : "") + SafeName(monsterName);
}

// Gives 0 for a name with no stored count, so a stored 0 looks the same.
int SaveLoadSystem::StoredChunkCount(const std::string& monsterName, VoxelFileKind kind) {
    return engine::SettingsStore::instance().getInt(ChunkCountKey(monsterName, kind), 0);
}

void SaveLoadSystem::StoreChunkCount(const std::string& monsterName, int chunkCount, VoxelFileKind kind) {
    engine::SettingsStore::instance().setInt(ChunkCountKey(monsterName, kind), chunkCount);
}

std::string SaveLoadSystem::PlayerPath() { return engine::DataFolder::path().string() + "/manager.quirn"; }

std::string SaveLoadSystem::GridPath() { return engine::DataFolder::path().string() + "/grid.quirn"; }

// Resource 0 must be configured, or GetResource throws. The capacity is the larger of the one kept
// from the loaded file and the one adds would have grown, so prices added since then still fit.
PlayerData SaveLoadSystem::MakePlayerData(const GameManager& manager) {
    PlayerData data(manager.currentLevel, manager.GetResource(0), manager.playCounter, manager.progressStartLevel,
                    manager.progressEndLevel, manager.monsterIndex, manager.prices);
    data.pricesCapacity = std::max(manager.pricesCapacity(), PlayerData::capacityAfterAdds(manager.prices.size()));
    return data;
}

bool SaveLoadSystem::SavePlayer(const GameManager& manager) {
    return saveSafely(PlayerPath(), "the player file", [data = MakePlayerData(manager)]() mutable {
        try {
            return SaveFileWriter::writePlayer(data);
        } catch (const SaveFileError&) {
            // Spare list room kept from a loaded file may leave none for the level name saved now: drop the
            // room rather than every save from here on.
            data.pricesCapacity = PlayerData::capacityAfterAdds(data.prices.size());
            return SaveFileWriter::writePlayer(data);
        }
    });
}

std::optional<PlayerData> SaveLoadSystem::LoadPlayer() {
    const std::optional<SaveFileContent> content = readSaveFile(PlayerPath());
    if (!content || !content->player()) return std::nullopt;
    PlayerData data = *content->player();
    data.resource = MoneyCheck::Checked(data.resource, 0.0f, "The money in save file " + PlayerPath());
    return data;
}

bool SaveLoadSystem::SaveGrid(const std::vector<std::pair<int32_t, int32_t>>& grid) {
    return saveSafely(GridPath(), "the grid file", [data = GridData(grid)] { return SaveFileWriter::writeGrid(data); });
}

std::optional<GridData> SaveLoadSystem::LoadGrid() {
    const std::optional<SaveFileContent> content = readSaveFile(GridPath());
    if (!content || !content->grid()) return std::nullopt;
    return *content->grid();
}

} // namespace Quirn::Common
