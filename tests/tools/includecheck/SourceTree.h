#pragma once
// A scratch source tree in the temp folder that the include checker's tests write files and rules into.
#include "tools/includecheck/Rules.h"
#include "tools/includecheck/RulesParser.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace includecheck {

class SourceTree {
public:
    SourceTree() {
        static int made = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("includecheck-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~SourceTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SourceTree(const SourceTree&) = delete;
    SourceTree& operator=(const SourceTree&) = delete;

    void write(const std::string& path, std::string_view text = "#pragma once\n") const {
        const std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void folder(const std::string& path) const { std::filesystem::create_directories(root_ / path); }

    // The rules `text` says about this tree; its root line is added after it, so line numbers stay.
    Rules rules(const std::string& text) const {
        return RulesParser::parse(text + "\nroot " + root_.string() + "\n", "test.rules", root_);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace includecheck
