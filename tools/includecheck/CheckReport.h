#pragma once
#include "tools/includecheck/Violation.h"

#include <cstddef>
#include <vector>

namespace includecheck {

struct CheckReport {
    std::size_t files = 0;
    std::size_t includes = 0;
    std::vector<Violation> violations; // sorted by path, then line
};

} // namespace includecheck
