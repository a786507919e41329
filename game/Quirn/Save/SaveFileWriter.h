#pragma once
// Writes the two save files in the binary object-graph format, byte for byte as the standard
// writer lays out these classes: ids in the order objects are met, referenced objects after the
// root in the order their references were written. A record the reader would refuse (a text, an
// array or a file past its bounds, a key twice) throws SaveFileError naming the field; the bounds are
// checked before anything is built for them.
#include "Quirn/Save/GridData.h"
#include "Quirn/Save/PlayerData.h"

#include <string>

namespace Quirn::Common {

class SaveFileWriter {
public:
    static std::string writePlayer(const PlayerData& player);
    static std::string writeGrid(const GridData& grid);
};

} // namespace Quirn::Common
