#include "Quirn/Save/ByteCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace Quirn::Common {
namespace {

// The check passes over ASCII in blocks of sixteen and then eight bytes: a fault at or across the edge
// of a block must still be found, and characters after a block still read.
TEST(ByteCursor, ChecksUtf8AcrossTheAsciiBlocks) {
    const auto ascii = [](std::size_t count) { return std::string(count, 'a'); };
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII shorter than a block", ascii(7), true},
        {"ASCII of every block size", ascii(16 + 8 + 7), true},
        {"a character after a block", ascii(16) + "\xC3\xA9", true},
        {"a character straddling a block's edge", ascii(15) + "\xE6\x97\xA5" + ascii(14), true},
        {"a bad byte ending the first block", ascii(15) + "\xFF" + ascii(16), false},
        {"a stray continuation opening the eight-byte block", ascii(16) + "\x80" + ascii(7), false},
        {"a bad byte ending the eight-byte block", ascii(16 + 7) + "\xFF", false},
        {"a character cut at the end after the blocks", ascii(24) + "\xC3", false},
        {"a surrogate after the blocks", ascii(24) + "\xED\xA0\x80", false},
        {"an overlong form", "\xC0\xAF", false},
        {"past U+10FFFF", ascii(20) + "\xF4\x90\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.what;
    }
}

} // namespace
} // namespace Quirn::Common
