#pragma once
#include "Quirn/Save/GridData.h"
#include "Quirn/Save/PlayerData.h"
#include "VoxelData/MonsterData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quirn::Common {

class GameManager;

// Which family a voxel save file belongs to: a shield never shares a file or a settings key with a
// monster of the same name.
enum class VoxelFileKind { Monster, Shield };

// The player file "/manager.quirn", the grid file "/grid.quirn" and one JSON file per monster (and
// per shield, in "shields/") in the data folder. Files are replaced atomically: a crash mid-write
// leaves the previous file whole.
// No save throws: a save that cannot be written (a full disk, a folder in the file's place) is logged
// when the failures start, leaves the old file as it was, returns false, and the next save point simply
// writes again. A save file that cannot be decoded is kept aside as "<file>.corrupt" before a fresh game
// overwrites it.
class SaveLoadSystem {
public:
    static bool SavePlayer(const GameManager& manager);
    // Nothing when there is no file, it is damaged or of another class; its money is checked (MoneyCheck)
    // and replaced by 0 when no game could have saved it.
    static std::optional<PlayerData> LoadPlayer();
    static bool SaveGrid(const std::vector<std::pair<int32_t, int32_t>>& grid);
    static std::optional<GridData> LoadGrid();

    static PlayerData MakePlayerData(const GameManager& manager);
    static std::string PlayerPath();
    static std::string GridPath();

    // One list of voxels per chunk, written as one document in place of any earlier file. False when it
    // could not be written (a non-finite number, the disk), which is logged.
    static bool SaveMonster(const std::string& monsterName, std::vector<std::vector<VoxelData>> voxelData,
                            VoxelFileKind kind = VoxelFileKind::Monster);
    // Nothing when there is no file (a warning) or it cannot be read (an error, the file stays).
    static std::optional<MonsterData> LoadMonster(const std::string& monsterName,
                                                  VoxelFileKind kind = VoxelFileKind::Monster);
    static void DeleteMonster(const std::string& monsterName, VoxelFileKind kind = VoxelFileKind::Monster);
    static std::string MonsterPath(const std::string& monsterName, VoxelFileKind kind = VoxelFileKind::Monster);

    // The chunks a monster started with, kept in the settings store under its name (0 when none).
    static int StoredChunkCount(const std::string& monsterName, VoxelFileKind kind = VoxelFileKind::Monster);
    static void StoreChunkCount(const std::string& monsterName, int chunkCount,
                                VoxelFileKind kind = VoxelFileKind::Monster);
    static std::string ChunkCountKey(const std::string& monsterName, VoxelFileKind kind = VoxelFileKind::Monster);

    // A name as it goes into file names and keys: itself when it is a plain file name (letters, digits,
    // space, '_', '-', '.', '(', ')', not starting with '.'); otherwise every other byte, a leading '.'
    // and '%' itself become "%XX", so the result never leaves its folder and two names never meet.
    static std::string SafeName(const std::string& name);
};

} // namespace Quirn::Common
