#pragma once
// Reads a rules file (syntax: README.md) and checks that it makes sense: every folder exists, every
// module and library it names is declared, no folder belongs to two modules. Throws UsageError.
#include "tools/includecheck/Rules.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

class RulesParser {
public:
    // `sourceName` prefixes error messages; a relative `root` is taken from `baseFolder`.
    static Rules parse(std::string_view text, const std::string& sourceName, const std::filesystem::path& baseFolder);
    static Rules load(const std::filesystem::path& file);

private:
    struct Reference {
        int line;
        std::string what; // "module" or "platform library"
        std::string name;
    };
    // A depends or owns line: its module first, then what it names.
    struct ModuleList {
        bool dependencies;
        std::vector<std::string> fields;
    };

    RulesParser(std::string sourceName, std::filesystem::path baseFolder)
        : sourceName_(std::move(sourceName)), baseFolder_(std::move(baseFolder)) {}

    void readLine(std::string_view line);
    void readRoot(std::string_view rest);
    void readDirective(const std::string& directive, const std::vector<std::string>& fields);
    std::string folder(const std::string& text);
    void need(const std::vector<std::string>& fields, std::size_t count, const char* form) const;
    void refer(const char* what, const std::string& name);
    void validate() const;
    void validateFolders() const;
    void applyModuleLists();
    [[noreturn]] void fail(int line, const std::string& message) const;

    std::string sourceName_;
    std::filesystem::path baseFolder_;
    Rules rules_;
    int line_ = 0;
    bool hasRoot_ = false;
    std::vector<Reference> references_;
    std::vector<std::pair<int, std::string>> folders_; // checked once the root is known
    std::vector<ModuleList> moduleLists_;
};

} // namespace includecheck
