/*
 * Turns UTF-8 display text into a list of characters that each carry their own effects and colour.
 * parseRichText decodes the bytes first, then walks the code points and lets Markup consume the
 * tags it knows; its open depths and colour stack decide how each following character is styled.
 * plainText runs the same parser and encodes what is left, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <charconv>

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes; -1 marks a byte
        // that cannot start a character. 0xC3 shifted right by 5 is 6, so one more byte follows.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end of the text costs one replacement
        // character and one byte. The length test also keeps the loop below inside the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) + 1 > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask drops the length bits, leaving 5, 4 or 3 payload bits. For C3 A9 the lead gives
        // 3, and (3 << 6) | 0x29 is U+00E9.
        char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Skips just the lead byte, so a good character right after it survives: C3 41 decodes
            // to U+FFFD and then 'A'.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Reverses decodeUtf8 by splitting the value into 6-bit groups: U+00E9 becomes C3 A9. Bytes that
// decoded to U+FFFD do not come back; they are written as EF BF BD.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

std::optional<Color> parseHexColor(std::u32string_view hex) {
    if (hex.empty() || hex.front() != U'#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    std::string digits;
    for (char32_t c : hex.substr(1)) {
        if (c > 0x7F) return std::nullopt;
        digits.push_back(static_cast<char>(c));
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops quietly at the first non-hex character, so the end pointer must be checked
    // too: "#12345G" parses five digits and is rejected here.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (digits.size() == 6) return Color::fromHex(value);
    // Eight digits carry alpha in the low byte: #FF000080 gives colour 0xFF0000 and alpha 128/255,
    // about 0.5.
    return Color::fromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
}

// Parser state between characters. Depths count open tags so they can nest, and the innermost
// colour is the last in the vector.
struct Markup {
    int bounceDepth = 0;
    int growDepth = 0;
    int bounceIndex = 0;
    int growIndex = 0;
    std::vector<Color> colors;

    // Applies a tag if it is one we know; false leaves it as literal text.
    bool apply(std::u32string_view tag) {
        if (tag == U"bounce") return open(bounceDepth, bounceIndex);
        if (tag == U"/bounce") return close(bounceDepth);
        if (tag == U"incr") return open(growDepth, growIndex);
        if (tag == U"/incr") return close(growDepth);
        if (tag == U"/color") {
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        }
        if (tag.substr(0, 6) == U"color=") {
            const auto color = parseHexColor(tag.substr(6));
            if (!color) return false;
            colors.push_back(*color);
            return true;
        }
        return false;
    }

    static bool open(int& depth, int& index) {
        // Numbering restarts only when the outermost tag opens; a nested <bounce> carries on with
        // the count.
        if (depth++ == 0) index = 0;
        return true;
    }
    static bool close(int& depth) {
        if (depth == 0) return false;
        --depth;
        return true;
    }

    StyledChar styled(char32_t codepoint) {
        StyledChar c;
        c.codepoint = codepoint;
        c.bounce = bounceDepth > 0;
        c.grow = growDepth > 0;
        // A character in both effects takes its number from the bounce run, and growIndex does not
        // move.
        if (c.bounce) c.indexInEffect = bounceIndex++;
        else if (c.grow) c.indexInEffect = growIndex++;
        if (!colors.empty()) c.color = colors.back();
        return c;
    }
};

} // namespace

std::vector<StyledChar> parseRichText(std::string_view text, bool richText) {
    const std::u32string decoded = decodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(decoded.size());
    Markup markup;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (richText && decoded[i] == U'<') {
            const std::size_t end = decoded.find(U'>', i + 1);
            // When the tag is refused, only the '<' becomes text and scanning goes on right behind
            // it. In "a<b<bounce>c" the first try reads "b<bounce" and fails, the later '<' is
            // then recognised, and the result is "a<b" plus a bouncing "c".
            if (end != std::u32string::npos && markup.apply(std::u32string_view(decoded).substr(i + 1, end - i - 1))) {
                i = end;
                continue;
            }
        }
        out.push_back(markup.styled(decoded[i]));
    }
    return out;
}

std::string plainText(std::string_view text) {
    std::u32string plain;
    for (const StyledChar& c : parseRichText(text)) plain.push_back(c.codepoint);
    return encodeUtf8(plain);
}

} // namespace engine
