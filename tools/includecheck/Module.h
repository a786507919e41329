#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace includecheck {

// A module of the rules: its folders (relative to the root), its direct dependencies and the
// platform libraries it owns, each in the order the rules give them.
struct Module {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> dependencies;
    std::vector<std::string> libraries;

    bool dependsOn(const std::string& module) const {
        return std::find(dependencies.begin(), dependencies.end(), module) != dependencies.end();
    }
    bool owns(const std::string& library) const {
        return std::find(libraries.begin(), libraries.end(), library) != libraries.end();
    }
};

} // namespace includecheck
