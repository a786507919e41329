#pragma once
#include "Quirn/Save/GridData.h"
#include "Quirn/Save/PlayerData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quirn::Common {

class GameManager;

// The player file "/manager.quirn" and the grid file "/grid.quirn" in the data folder.
// Files are replaced atomically: a crash mid-write leaves the previous file whole.
class SaveLoadSystem {
public:
    static void SavePlayer(const GameManager& manager);
    static std::optional<PlayerData> LoadPlayer();
    static void SaveGrid(const std::vector<std::pair<int32_t, int32_t>>& grid);
    static std::optional<GridData> LoadGrid();

    static PlayerData MakePlayerData(const GameManager& manager);
    static std::string PlayerPath();
    static std::string GridPath();
};

} // namespace Quirn::Common
