#pragma once
#include <string>

namespace includecheck {

// One `#include "target"` or `#include <target>` line of a source file.
struct IncludeDirective {
    int line = 0;
    std::string target;
    bool angled = false;

    std::string spelled() const { return angled ? "<" + target + ">" : "\"" + target + "\""; }
};

} // namespace includecheck
