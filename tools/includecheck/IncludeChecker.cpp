/*
 * Checks every include in the source tree against the module rules. check lists the files, scans
 * each for include directives and passes them to checkIncludes, which finds the file's module and
 * judges the directives one by one. An include that resolves to a project file is held to the
 * module's dependencies; one that does not is held to the platform libraries. Paths are kept
 * relative to the root, and the root is put in front only to reach the disk. Each include gives at
 * most one message.
 */
#include "tools/includecheck/IncludeChecker.h"

#include "tools/includecheck/IncludeScanner.h"
#include "tools/includecheck/Text.h"
#include "tools/includecheck/TreePath.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace includecheck {
namespace {

bool isSourceFile(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cxx";
}


} // namespace

std::vector<std::string> IncludeChecker::sourceFiles() const {
    // The set drops files reached twice through overlapping scan folders and returns them in path
    // order. The stored form, relative to the root with forward slashes, is the one the other
    // methods take.
    std::set<std::string> files;
    for (const std::string& folder : rules_.scanFolders())
        for (const auto& entry : std::filesystem::recursive_directory_iterator(rules_.root() / folder))
            if (entry.is_regular_file() && isSourceFile(entry.path()))
                files.insert(entry.path().lexically_relative(rules_.root()).generic_string());
    return {files.begin(), files.end()};
}

CheckReport IncludeChecker::check() const {
    CheckReport report;
    for (const std::string& path : sourceFiles()) {
        const std::vector<IncludeDirective> includes = IncludeScanner::scan(Text::read((rules_.root() / path).string()));
        std::vector<Violation> found = checkIncludes(path, includes);
        report.violations.insert(report.violations.end(), found.begin(), found.end());
        report.includes += includes.size();
        ++report.files;
    }
    // Files come in path order already; a stable sort keeps one line's violations in include order.
    std::stable_sort(report.violations.begin(), report.violations.end(), [](const Violation& a, const Violation& b) {
        return a.path != b.path ? a.path < b.path : a.line < b.line;
    });
    return report;
}

// Applies the same rules to text the caller supplies, so the file itself need not exist at that
// path. Its includes are still looked up on disk.
std::vector<Violation> IncludeChecker::checkFile(const std::string& path, std::string_view source) const {
    return checkIncludes(path, IncludeScanner::scan(source));
}

std::vector<Violation> IncludeChecker::checkIncludes(const std::string& path,
                                                     const std::vector<IncludeDirective>& includes) const {
    const Module* module = rules_.moduleOf(path);
    // Without a module there is nothing to judge the includes by, so this is the file's only
    // violation.
    if (!module) return {{path, 1, "belongs to no module: no module's folder holds it"}};
    std::vector<Violation> violations;
    for (const IncludeDirective& include : includes)
        if (std::optional<std::string> message = checkInclude(path, *module, include))
            violations.push_back({path, include.line, std::move(*message)});
    return violations;
}

std::optional<std::string> IncludeChecker::checkInclude(const std::string& path, const Module& module,
                                                        const IncludeDirective& include) const {
    // A project file is preferred: once a name resolves to one, the platform patterns are not
    // consulted.
    if (const std::optional<Resolution> resolution = resolve(path, include))
        return checkProjectInclude(module, include, *resolution);
    return checkPlatformInclude(path, module, include);
}

std::optional<std::string> IncludeChecker::checkProjectInclude(const Module& module, const IncludeDirective& include,
                                                               const Resolution& resolution) const {
    const Module* target = rules_.moduleOf(resolution.path);
    // The spelling is added only where it differs from the path it resolved to.
    const std::string spelling = include.target == resolution.path ? "" : " (as " + include.spelled() + ")";
    const std::string includes = module.name + " includes " + resolution.path + spelling;
    if (!target) return includes + ", which is in no module";
    // Tested before the other rules, so files of one module may include each other freely,
    // relative includes among them.
    if (target == &module) return std::nullopt;
    if (!module.dependsOn(target->name))
        return includes + ", but " + module.name + " does not depend on " + target->name + " (it depends on: " +
               Text::joined(module.dependencies, ", ", "nothing") + ")";
    // Reached only for an allowed dependency, so a forbidden include is not also told how to spell
    // its path.
    if (resolution.relative)
        return includes + ", a relative include that leaves " + module.name + ": write \"" +
               rootRelativeSpelling(resolution.path) + "\"";
    return std::nullopt;
}

std::optional<std::string> IncludeChecker::checkPlatformInclude(const std::string& path, const Module& module,
                                                                const IncludeDirective& include) const {
    // Several platforms may cover the same header. The first one that the module does not own, in
    // a file that is not exempt, gives the message.
    bool isPlatformHeader = false;
    for (const Platform& platform : rules_.platforms()) {
        if (!platform.covers(include.target)) continue;
        isPlatformHeader = true;
        if (module.owns(platform.library) || rules_.isExempt(path)) continue;
        const std::vector<std::string> owners = rules_.ownersOf(platform.library);
        return module.name + " includes " + include.spelled() + ", a header of " + platform.library + ", which " +
               (owners.empty() ? "no module may include" : "only " + Text::joined(owners, " and ", "") + " may include");
    }
    // Angled includes that match nothing pass without a message, as standard library headers
    // would. Only a quoted include is required to resolve.
    if (isPlatformHeader || include.angled) return std::nullopt;
    // Lists the folders in the order resolve tries them; the root itself has an empty name and is
    // shown as ".".
    std::vector<std::string> searched{TreePath::folderOf(path)};
    for (const std::string& root : rules_.includeRoots()) searched.push_back(root);
    for (std::string& folder : searched)
        if (folder.empty()) folder = ".";
    return module.name + " includes " + include.spelled() + ", which does not resolve to a file (searched " +
           Text::joined(searched, ", ", "") + ")";
}

// Quoted includes are looked for beside the including file first, as compilers do, then (like angled
// ones) in each include root in turn.
std::optional<IncludeChecker::Resolution> IncludeChecker::resolve(const std::string& path,
                                                                  const IncludeDirective& include) const {
    const std::optional<std::string> throughRoots = throughIncludeRoots(include.target);
    // The include counts as relative when the roots find nothing or a different file under the
    // same spelling. If a/x.cpp includes "y.h" and only a/y.h exists, it is relative unless a is
    // itself an include root; a comparison with an empty optional is unequal, which covers the
    // first case.
    if (!include.angled)
        if (std::optional<std::string> beside = projectFile(TreePath::folderOf(path), include.target))
            return Resolution{*beside, *beside != throughRoots};
    if (throughRoots) return Resolution{*throughRoots, false};
    return std::nullopt;
}

std::optional<std::string> IncludeChecker::throughIncludeRoots(const std::string& target) const {
    // The first root that holds the file wins, so the order of the roots in the rules matters.
    for (const std::string& root : rules_.includeRoots())
        if (std::optional<std::string> file = projectFile(root, target)) return file;
    return std::nullopt;
}

std::optional<std::string> IncludeChecker::projectFile(const std::string& folder, const std::string& target) const {
    std::optional<std::string> file = TreePath::normalise(std::filesystem::path(folder) / target);
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as not found instead of
    // throwing.
    if (!file || !std::filesystem::is_regular_file(rules_.root() / *file, error)) return std::nullopt;
    return file;
}

// How `file` is written so that the include roots find it, not the including file's folder.
std::string IncludeChecker::rootRelativeSpelling(const std::string& file) const {
    for (const std::string& root : rules_.includeRoots())
        if (TreePath::isWithin(file, root)) {
            const std::string spelling = TreePath::below(file, root);
            // Lying under a root is not enough, since an earlier root may hold a file of the same
            // name. With roots a and b that both contain x.h, "x.h" finds a/x.h and so is not
            // offered for b/x.h. If no root gives a fitting spelling, the full path is returned.
            if (throughIncludeRoots(spelling) == file) return spelling;
        }
    return file;
}

} // namespace includecheck
