#pragma once
// What a well-formed save file holds at its root.
#include "Quirn/Save/GridData.h"
#include "Quirn/Save/PlayerData.h"

#include <string>
#include <variant>

namespace Quirn::Common {

// A well-formed stream whose root is neither of our records (a string, a system class, an array).
// Loading treats it as "nothing saved" without reporting an error.
struct OtherRoot {
    std::string typeName;
    bool operator==(const OtherRoot&) const = default;
};

struct SaveFileContent {
    std::variant<OtherRoot, PlayerData, GridData> root;

    const PlayerData* player() const { return std::get_if<PlayerData>(&root); }
    const GridData* grid() const { return std::get_if<GridData>(&root); }
    const OtherRoot* other() const { return std::get_if<OtherRoot>(&root); }
};

} // namespace Quirn::Common
