#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace includecheck {

// A platform header pattern: `*` stands for any run of characters, '/' included; everything else
// is literal, and the pattern covers the whole include text.
class Glob {
public:
    explicit Glob(std::string pattern) : pattern_(std::move(pattern)) {}

    bool matches(std::string_view text) const;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};

} // namespace includecheck
