#pragma once
// Small text helpers the rules file, the sources and the markdown tables share.
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

class Text {
public:
    static std::string_view trimmed(std::string_view text);
    // Split at '\n'; a last line without one still counts.
    static std::vector<std::string_view> lines(std::string_view text);
    static std::string joined(const std::vector<std::string>& names, std::string_view separator,
                              std::string_view none);
    static std::string read(const std::string& file); // throws UsageError when it cannot
};

} // namespace includecheck
