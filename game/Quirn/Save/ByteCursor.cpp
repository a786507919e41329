/*
 * Reads a save file's bytes front to back through one shared offset. Fixed-size reads and strings
 * go through take, which checks the remaining length before it moves, and every refusal ends in
 * fail, which throws with the current offset. Strings are a length prefix followed by bytes that
 * must pass isValidUtf8.
 */
#include "Quirn/Save/ByteCursor.h"

#include "Quirn/Save/SaveFileError.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace Quirn::Common {

uint8_t ByteCursor::byte() {
    if (atEnd()) {
        fail("unexpected end of the stream");
    }
    return static_cast<uint8_t>(bytes_[offset_++]);
}

// The file stores the low byte first: 2C 01 00 00 reads as 300 on either kind of machine.
int32_t ByteCursor::int32() {
    std::string_view raw = take(4);
    uint32_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, raw.data(), 4);
    } else {
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<uint8_t>(raw[i]);
        }
    }
    return static_cast<int32_t>(value);
}

std::string_view ByteCursor::take(std::size_t count) {
    if (count > remaining()) {
        fail("unexpected end of the stream");
    }
    // A view into the caller's buffer, not a copy, so that buffer must outlive the result.
    std::string_view part = bytes_.substr(offset_, count);
    offset_ += count;
    return part;
}

std::string_view ByteCursor::text(std::size_t limit) {
    const std::size_t start = offset_;
    const uint32_t length = lengthPrefix();
    if (length > limit) {
        // Goes back to the length prefix so that the error names where the string begins.
        offset_ = start;
        fail("string of " + std::to_string(length) + " bytes is longer than allowed");
    }
    std::string_view value = take(length);
    if (!isValidUtf8(value)) {
        offset_ = start;
        fail("string is not valid UTF-8");
    }
    return value;
}

// Seven bits per byte, low bits first; at most five bytes, and the value must fit a signed 32-bit length.
uint32_t ByteCursor::lengthPrefix() {
    uint32_t length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const uint8_t part = byte();
        // The fifth byte supplies bits 28 to 30, so 0x07 is its largest value; more would set the
        // sign bit or announce a sixth byte.
        if (shift == 28 && part > 0x07) {
            fail("string length prefix is out of range");
        }
        // Example: AC 02 gives 0x2C, then 2 shifted by 7, so 44 + 256 = 300.
        length |= static_cast<uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0) {
            return length;
        }
    }
    fail("string length prefix is out of range");
}

void ByteCursor::fail(std::string_view what) const {
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%zx", offset_);
    throw SaveFileError("at offset " + std::string(offset) + ": " + std::string(what));
}

bool isValidUtf8(std::string_view text) {
    // Names and level texts are ASCII: pass over sixteen bytes at a time until one has its high bit set.
    constexpr uint64_t highBits = 0x8080808080808080u;
    std::size_t i = 0;
    while (text.size() - i >= 16) {
        uint64_t low = 0, high = 0;
        std::memcpy(&low, text.data() + i, 8);
        std::memcpy(&high, text.data() + i + 8, 8);
        if ((low | high) & highBits) {
            // Leaves `i` at the start of this block, so the loop below checks it byte by byte.
            break;
        }
        i += 16;
    }
    if (text.size() - i >= 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, text.data() + i, 8);
        if ((eight & highBits) == 0) {
            i += 8;
        }
    }
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Lead byte -> count of continuation bytes and the smallest code point that needs them.
        int continuation = 0;
        uint32_t smallest = 0;
        // C0 and C1 could only start overlong forms, so they fall through to the refusal, as does
        // a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            smallest = 0x10000;
        } else {
            return false;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. E2 82 AC
        // goes from 0x2 to 0x82 to 0x20AC.
        uint32_t codePoint = lead & (0x3F >> continuation);
        // The lead byte counts too: a two-byte lead in last place leaves 1 byte, and 1 <= 1
        // refuses it before the read runs past the end.
        if (text.size() - i <= static_cast<std::size_t>(continuation)) {
            return false;
        }
        for (int k = 1; k <= continuation; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; F4 90 80 80 gives
        // 0x110000, past the last code point.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += continuation + 1;
    }
    return true;
}

} // namespace Quirn::Common
