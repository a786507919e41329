#pragma once
#include "VoxelData/MonsterData.h"

#include <string>

namespace Quirn::Common {

// Writes the game's own form of a monster document: no whitespace, keys in record order, every
// float as the shortest text that reads back to the same bits. A NaN or infinite value cannot be
// written as JSON: it throws std::invalid_argument rather than leave a file nothing could read.
class MonsterDocumentWriter {
public:
    static std::string write(const MonsterData& monster);
};

} // namespace Quirn::Common
