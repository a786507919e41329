#include "tools/includecheck/Glob.h"

namespace includecheck {

bool Glob::matches(std::string_view text) const {
    // Greedy with one backtrack point: on a mismatch the last star takes one more character.
    std::size_t p = 0, t = 0;
    std::size_t starAt = std::string::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern_.size() && pattern_[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern_.size() && pattern_[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern_.size() && pattern_[p] == '*') ++p;
    return p == pattern_.size();
}

} // namespace includecheck
