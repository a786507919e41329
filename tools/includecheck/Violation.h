#pragma once
#include <string>

namespace includecheck {

// One broken rule, printed as "path:line: message".
struct Violation {
    std::string path;
    int line = 0;
    std::string message;

    std::string text() const { return path + ":" + std::to_string(line) + ": " + message; }
};

} // namespace includecheck
