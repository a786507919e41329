#pragma once
// Holds every #include of the scanned files to the rules: a project header only from the file's own
// module or one it directly depends on, relative includes only within the module, platform headers
// only in their owners, and a quoted include must name a file.
#include "tools/includecheck/CheckReport.h"
#include "tools/includecheck/IncludeDirective.h"
#include "tools/includecheck/Rules.h"
#include "tools/includecheck/Violation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

class IncludeChecker {
public:
    explicit IncludeChecker(const Rules& rules) : rules_(rules) {}

    // Every source file (.h .hpp .cpp .cxx) under the scanned folders.
    CheckReport check() const;
    // One file, given by its path relative to the root and its text.
    std::vector<Violation> checkFile(const std::string& path, std::string_view source) const;
    std::vector<std::string> sourceFiles() const;

private:
    struct Resolution {
        std::string path;
        bool relative; // found beside the including file only, not through the include roots
    };

    std::vector<Violation> checkIncludes(const std::string& path, const std::vector<IncludeDirective>& includes) const;
    std::optional<std::string> checkInclude(const std::string& path, const Module& module,
                                            const IncludeDirective& include) const;
    std::optional<std::string> checkProjectInclude(const Module& module, const IncludeDirective& include,
                                                   const Resolution& resolution) const;
    std::optional<std::string> checkPlatformInclude(const std::string& path, const Module& module,
                                                    const IncludeDirective& include) const;
    std::optional<Resolution> resolve(const std::string& path, const IncludeDirective& include) const;
    std::optional<std::string> throughIncludeRoots(const std::string& target) const;
    std::optional<std::string> projectFile(const std::string& folder, const std::string& target) const;
    std::string rootRelativeSpelling(const std::string& file) const;

    const Rules& rules_;
};

} // namespace includecheck
