/*
 * Turns the text of a rules file into a Rules object in three steps: read every line, validate,
 * then fill in the modules' lists. Lines may come in any order, so while reading, folders and
 * names are only noted with their line numbers and are checked once the whole text is known. The
 * lists of dependencies and libraries are applied last because they need modules that validation
 * has found to exist. The first problem met ends the work with a UsageError.
 */
#include "tools/includecheck/RulesParser.h"

#include "tools/includecheck/Text.h"
#include "tools/includecheck/TreePath.h"
#include "tools/includecheck/UsageError.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace includecheck {
namespace {

// A `#` that starts a field starts a comment running to the end of the line.
std::string_view withoutComment(std::string_view line) {
    // The `#` must come first or follow a blank, so `a#b` stays whole while `a #b` becomes `a `.
    for (std::size_t at = 0; at < line.size(); ++at)
        if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
    return line;
}

std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> fields;
    std::istringstream in{std::string(line)};
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

} // namespace

Rules RulesParser::parse(std::string_view text, const std::string& sourceName, const std::filesystem::path& baseFolder) {
    RulesParser parser(sourceName, baseFolder);
    for (const std::string_view line : Text::lines(text)) {
        ++parser.line_;
        parser.readLine(line);
    }
    // Must come before applyModuleLists(), which dereferences the result of a module lookup
    // without testing it.
    parser.validate();
    parser.applyModuleLists();
    return std::move(parser.rules_);
}

Rules RulesParser::load(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) throw UsageError("no rules file " + file.string());
    // Passing the file's own folder as the base makes a relative root independent of the current
    // directory.
    return parse(Text::read(file.string()), file.string(), file.parent_path());
}

void RulesParser::readLine(std::string_view line) {
    line = Text::trimmed(withoutComment(line));
    if (line.empty()) return;
    // A line with a single word gives npos here: the directive is then the whole line and the rest
    // is empty.
    const std::size_t space = line.find_first_of(" \t");
    const std::string directive(line.substr(0, space));
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : Text::trimmed(line.substr(space));
    if (directive == "root") {
        readRoot(rest);
        return;
    }
    readDirective(directive, fieldsOf(rest));
}

// The root takes the rest of the line, so a path with spaces in it survives.
void RulesParser::readRoot(std::string_view rest) {
    if (rest.empty()) fail(line_, "root needs a folder");
    if (hasRoot_) fail(line_, "root is given twice");
    std::filesystem::path root(rest);
    if (root.is_relative()) root = baseFolder_ / root;
    root = root.lexically_normal();
    // A trailing slash would leave the path without a filename. The second condition keeps a bare
    // `/` as it is, since there is nothing to cut from it.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path(); // "a/b/.." gives "a/"
    if (!std::filesystem::is_directory(root)) fail(line_, "root " + root.string() + " is not a folder");
    rules_.setRoot(root);
    hasRoot_ = true;
}

void RulesParser::readDirective(const std::string& directive, const std::vector<std::string>& fields) {
    if (directive == "include-root") {
        need(fields, 1, "include-root <folder>");
        // More than one folder on the line is accepted, and each is added in turn.
        for (const std::string& field : fields) rules_.addIncludeRoot(folder(field));
    } else if (directive == "scan") {
        need(fields, 1, "scan <folder>...");
        for (const std::string& field : fields) rules_.addScanFolder(folder(field));
    } else if (directive == "exempt") {
        need(fields, 1, "exempt <file>...");
        for (const std::string& field : fields) {
            // The path is only normalised, not looked up on disk, so an exempt entry that does not
            // exist raises no error.
            const std::optional<std::string> path = TreePath::normalise(field);
            if (!path) fail(line_, field + " is not a path inside the root");
            rules_.addExempt(*path);
        }
    } else if (directive == "module") {
        need(fields, 2, "module <name> <folder>...");
        if (rules_.findModule(fields[0])) fail(line_, "module " + fields[0] + " is declared twice");
        Module& module = rules_.addModule(fields[0]);
        for (std::size_t i = 1; i < fields.size(); ++i) module.folders.push_back(folder(fields[i]));
    } else if (directive == "depends" || directive == "owns") {
        need(fields, 1, directive == "depends" ? "depends <module> <module>..." : "owns <module> <library>...");
        // Field 0 is the module the line is about; the loop below starts at 1 to take what it
        // depends on or owns. A line with the module alone passes and adds nothing.
        refer("module", fields[0]);
        const bool depends = directive == "depends";
        for (std::size_t i = 1; i < fields.size(); ++i) {
            refer(depends ? "module" : "platform library", fields[i]);
            if (depends && fields[i] == fields[0]) fail(line_, fields[0] + " cannot depend on itself");
        }
        // Modules may be declared after the lines that name them: the names are checked at the end.
        moduleLists_.push_back({depends, fields});
    } else if (directive == "platform") {
        need(fields, 2, "platform <library> <glob>...");
        // Refusing a second declaration keeps one entry per library, so findPlatform() has a
        // single answer.
        if (rules_.findPlatform(fields[0])) fail(line_, "platform " + fields[0] + " is declared twice");
        Platform& platform = rules_.addPlatform(fields[0]);
        for (std::size_t i = 1; i < fields.size(); ++i) platform.headers.emplace_back(fields[i]);
    } else {
        fail(line_, "unknown directive \"" + directive + "\"");
    }
}

// Returns the normalised folder and notes it with its line. Whether it exists cannot be tested
// yet, because the root line may follow further down. The root itself, written `.`, comes back as
// "".
std::string RulesParser::folder(const std::string& text) {
    const std::optional<std::string> normal = TreePath::normalise(text);
    if (!normal) fail(line_, text + " is not a path inside the root");
    folders_.emplace_back(line_, *normal);
    return *normal;
}

void RulesParser::need(const std::vector<std::string>& fields, std::size_t count, const char* form) const {
    if (fields.size() < count) fail(line_, std::string("expected ") + form);
}

void RulesParser::refer(const char* what, const std::string& name) {
    references_.push_back({line_, what, name});
}

void RulesParser::validate() const {
    // By now line_ is the number of the last line, so that is the one reported.
    if (!hasRoot_) fail(line_, "no root line");
    for (const Reference& reference : references_) {
        // The stored word chooses which list is searched, so it must be spelled exactly as in the
        // calls of refer().
        const bool known = reference.what == std::string("module") ? rules_.findModule(reference.name) != nullptr
                                                                   : rules_.findPlatform(reference.name) != nullptr;
        if (!known) fail(reference.line, "unknown " + reference.what + " \"" + reference.name + "\"");
    }
    validateFolders();
}

void RulesParser::validateFolders() const {
    // An empty name stands for the root and is shown as `.` in the message.
    for (const auto& [line, name] : folders_)
        if (!std::filesystem::is_directory(rules_.root() / name))
            fail(line, (name.empty() ? std::string(".") : name) + " is not a folder under " + rules_.root().string());
    std::map<std::string, std::string> ownerOfFolder;
    for (const Module& module : rules_.modules())
        for (const std::string& folder : module.folders) {
            // emplace leaves an existing entry alone, so `it` then shows the first owner. One
            // module may list a folder twice, and nested folders may belong to different modules,
            // as only equal paths collide; moduleOf() settles nesting by length.
            const auto [it, added] = ownerOfFolder.emplace(folder, module.name);
            if (!added && it->second != module.name)
                throw UsageError(sourceName_ + ": folder " + folder + " belongs to both " + it->second + " and " +
                                 module.name);
        }
}

// Several lines for one module add up. A name already in the list is dropped, so `depends a b c`
// followed by `depends a c d` gives b, c, d in that order.
void RulesParser::applyModuleLists() {
    for (const ModuleList& list : moduleLists_) {
        Module& module = *rules_.findModule(list.fields[0]);
        std::vector<std::string>& names = list.dependencies ? module.dependencies : module.libraries;
        for (std::size_t i = 1; i < list.fields.size(); ++i)
            if (std::find(names.begin(), names.end(), list.fields[i]) == names.end()) names.push_back(list.fields[i]);
    }
}

void RulesParser::fail(int line, const std::string& message) const {
    throw UsageError(sourceName_ + ":" + std::to_string(line) + ": " + message);
}

} // namespace includecheck
