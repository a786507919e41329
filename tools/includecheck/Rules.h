#pragma once
// What a rules file says (syntax: README.md): the tree, where includes are looked up, which folders
// are checked, the modules with their direct dependencies, and who may include each platform library.
#include "tools/includecheck/Module.h"
#include "tools/includecheck/Platform.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

class Rules {
public:
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    void addIncludeRoot(std::string folder) { includeRoots_.push_back(std::move(folder)); }
    void addScanFolder(std::string folder) { scanFolders_.push_back(std::move(folder)); }
    void addExempt(std::string path) { exempt_.push_back(std::move(path)); }
    Module& addModule(std::string name);
    Platform& addPlatform(std::string library);

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& includeRoots() const { return includeRoots_; }
    const std::vector<std::string>& scanFolders() const { return scanFolders_; }
    const std::vector<Module>& modules() const { return modules_; }
    const std::vector<Platform>& platforms() const { return platforms_; }

    Module* findModule(std::string_view name);
    const Module* findModule(std::string_view name) const;
    const Platform* findPlatform(std::string_view library) const;
    // The module whose folder is the longest one holding `path`; nullptr when none does.
    const Module* moduleOf(std::string_view path) const;
    // The modules that own `library`, in the order they were declared.
    std::vector<std::string> ownersOf(std::string_view library) const;
    bool isExempt(std::string_view path) const;

private:
    std::filesystem::path root_;
    std::vector<std::string> includeRoots_;
    std::vector<std::string> scanFolders_;
    std::vector<std::string> exempt_;
    std::vector<Module> modules_;
    std::vector<Platform> platforms_;
};

} // namespace includecheck
