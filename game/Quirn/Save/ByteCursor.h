#pragma once
// Bounded reads over the bytes of a save file. Every read checks what is left and throws
// SaveFileError (with the offset) instead of running past the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quirn::Common {

class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }

    uint8_t byte();
    int32_t int32();
    std::string_view take(std::size_t count);
    // A length-prefixed UTF-8 string; `limit` bounds its byte length.
    std::string_view text(std::size_t limit);

    [[noreturn]] void fail(std::string_view what) const;

private:
    uint32_t lengthPrefix();

    std::string_view bytes_;
    std::size_t offset_ = 0;
};

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);

} // namespace Quirn::Common
