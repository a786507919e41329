#pragma once
// Reads the recipe text format (see README.md): one `sound` line per effect followed by its `layer` lines.
#include "tools/sfxsynth/Recipe.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfxsynth {

struct ParseResult {
    std::vector<Recipe> recipes;
    std::vector<std::string> errors; // "line 12: ..." — every problem, not just the first
    bool ok() const { return errors.empty(); }
};

class RecipeParser {
public:
    static ParseResult parse(std::string_view text);
    static ParseResult parseFile(const std::filesystem::path& path);

    // Equal-tempered pitch of a note name such as "A4", "C#6" or "Bb3" (A4 = 440 Hz).
    static std::optional<double> noteFrequency(std::string_view note);
};

} // namespace sfxsynth
