/*
 * Stores what the rules say and answers lookups by walking the lists in the order of declaration.
 * Names are not checked for duplicates here; a caller looks a name up before adding it.
 */
#include "tools/includecheck/Rules.h"

#include "tools/includecheck/TreePath.h"

namespace includecheck {

// The reference points into the vector, so it holds only until the next addModule() call.
Module& Rules::addModule(std::string name) {
    modules_.push_back(Module{std::move(name), {}, {}, {}});
    return modules_.back();
}

Platform& Rules::addPlatform(std::string library) {
    platforms_.push_back(Platform{std::move(library), {}});
    return platforms_.back();
}

Module* Rules::findModule(std::string_view name) {
    for (Module& module : modules_)
        if (module.name == name) return &module;
    return nullptr;
}

const Module* Rules::findModule(std::string_view name) const {
    for (const Module& module : modules_)
        if (module.name == name) return &module;
    return nullptr;
}

const Platform* Rules::findPlatform(std::string_view library) const {
    for (const Platform& platform : platforms_)
        if (platform.library == library) return &platform;
    return nullptr;
}

// With folders `engine` and `engine/core`, a file `engine/core/a.h` goes to the module of the
// second. The `!best` test lets the root folder "", whose length is 0, win when nothing longer
// matches; on equal lengths the first declared stays.
const Module* Rules::moduleOf(std::string_view path) const {
    const Module* best = nullptr;
    std::size_t bestLength = 0;
    for (const Module& module : modules_)
        for (const std::string& folder : module.folders)
            if (TreePath::isWithin(path, folder) && (!best || folder.size() > bestLength)) {
                best = &module;
                bestLength = folder.size();
            }
    return best;
}

std::vector<std::string> Rules::ownersOf(std::string_view library) const {
    std::vector<std::string> owners;
    for (const Module& module : modules_)
        if (module.owns(std::string(library))) owners.push_back(module.name);
    return owners;
}

// An exempt entry may also be a folder, which then covers everything under it.
bool Rules::isExempt(std::string_view path) const {
    for (const std::string& exempt : exempt_)
        if (TreePath::isWithin(path, exempt)) return true;
    return false;
}

} // namespace includecheck
