#pragma once
#include "VoxelData/MonsterData.h"
#include "VoxelData/MonsterDocumentError.h"

#include <optional>
#include <string_view>

namespace Quirn::Common {

// Reads the monster document format straight from the text, with no tree in between. Any valid JSON
// of the right shape reads: any whitespace, any number form, keys in any order; unknown keys are
// skipped (after checking they hold valid JSON), missing ones and `null` leave the default (zero
// vectors, no UV, inactive), and the last of repeated keys wins. Numbers become the 32-bit float
// nearest their double value, as other JSON readers give; one beyond the float range is an error.
class MonsterDocumentReader {
public:
    static constexpr int kMaxDepth = 1024;

    // Empty or whitespace-only text is no document: nullopt with an empty error. Anything else that
    // is not a document: nullopt and the first error with its byte offset.
    static std::optional<MonsterData> read(std::string_view text, MonsterDocumentError* error = nullptr);
};

} // namespace Quirn::Common
