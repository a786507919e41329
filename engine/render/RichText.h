#pragma once
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One character of text after markup has been taken out.
struct StyledChar {
    char32_t codepoint = 0;
    bool bounce = false;   // inside <bounce>…</bounce>: the letter bobs
    bool grow = false;     // inside <incr>…</incr>: the letter grows over time
    int indexInEffect = 0; // position within its tagged run, so letters move one after another
    std::optional<Color> color; // from <color=#rrggbb[aa]>…</color>
};

// Parses the animation tags (<bounce>, <incr>) and <color=#hex> out of display text. Tags may nest;
// a closing tag without its opening one, or any other tag, is kept as literal text.
std::vector<StyledChar> parseRichText(std::string_view text, bool richText = true);

// The text a reader sees (markup removed), as UTF-8.
std::string plainText(std::string_view text);

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

} // namespace engine
