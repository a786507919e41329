#pragma once
// Holds a markdown document's module tables to the rules: in every table with a "stands on" column,
// a row whose first cell names a module lists exactly that module's direct dependencies, and every
// module has such a row. A column headed "engine modules" adds to "stands on" the engine modules it
// names without their "engine/".
#include "tools/includecheck/Rules.h"
#include "tools/includecheck/Violation.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

class DocChecker {
public:
    explicit DocChecker(const Rules& rules) : rules_(rules) {}

    // `docName` is the path printed in front of each violation.
    std::vector<Violation> check(std::string_view markdown, const std::string& docName) const;

private:
    std::vector<Violation> checkRow(const Module& module, std::string_view standsOn, const std::string& docName,
                                    int line) const;
    std::string moduleNamed(const std::string& written, const Module& row) const;

    const Rules& rules_;
};

} // namespace includecheck
