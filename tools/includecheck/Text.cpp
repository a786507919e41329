/*
 * Helpers for cutting, joining and loading text. Trimming and splitting return views into the
 * caller's text, which must outlive them.
 */
#include "tools/includecheck/Text.h"

#include "tools/includecheck/UsageError.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace includecheck {

std::string_view Text::trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The `<=` yields a last piece even when it is empty: "a\nb\n" gives "a", "b" and "", and an empty
// text gives one empty line.
std::vector<std::string_view> Text::lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last line has no newline, so find gives npos, which min turns into the text's size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Text::joined(const std::vector<std::string>& names, std::string_view separator, std::string_view none) {
    if (names.empty()) return std::string(none);
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

std::string Text::read(const std::string& file) {
    // Binary mode keeps the bytes as they are, including '\r', which trimmed() strips from line
    // ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError("cannot read " + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace includecheck
