#pragma once
#include <cstddef>
#include <string>

namespace Quirn::Common {

// Why a monster document was refused, and where: the byte offset of the first bad byte.
struct MonsterDocumentError {
    std::size_t offset = 0;
    std::string message;

    bool empty() const { return message.empty(); }
    // "byte 123: expected ':' after a key"
    std::string describe() const { return "byte " + std::to_string(offset) + ": " + message; }
};

} // namespace Quirn::Common
