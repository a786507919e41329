#pragma once
// Reads a save file strictly: any stream a standard writer may produce for our two records (any ids,
// any record placement, members in any order, inline or referenced values, any comparer) is accepted;
// anything else is rejected with a message. No input can crash it or make it allocate without bound.
#include "Quirn/Save/SaveFileContent.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quirn::Common {

class SaveFileReader {
public:
    // nullopt when the bytes are not a valid stream of known classes; `error` (if given) then says why.
    static std::optional<SaveFileContent> read(std::string_view bytes, std::string* error);
};

} // namespace Quirn::Common
