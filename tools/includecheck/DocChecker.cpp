/*
 * Compares the module tables of a markdown text with the dependencies in the rules and returns
 * what differs as violations. check finds the tables and their columns, splits each body row into
 * cells and hands the rows that name a module to checkRow, which turns the written names into
 * module names and compares the two sets. Modules met on the way are remembered across all tables,
 * so that those without a row can be reported at the end. The checker keeps only a reference to
 * the rules, which must outlive it.
 */
#include "tools/includecheck/DocChecker.h"

#include "tools/includecheck/Text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace includecheck {
namespace {

const std::string kMiddleDot = "\xC2\xB7";
const std::string kEmDash = "\xE2\x80\x94";

// Drops backticks before trimming, so a name set as code in the table compares equal to the plain
// name in the rules.
std::string plain(std::string_view cell) {
    std::string text(cell);
    std::erase(text, '`');
    return std::string(Text::trimmed(text));
}

bool isTableLine(std::string_view line) {
    const std::string text(Text::trimmed(line));
    return !text.empty() && text.front() == '|';
}

// The outer pipes go first so that they make no empty cells: "| a | b |" gives "a" and "b". A pipe
// after a backslash does not split, and the backslash stays in the text.
std::vector<std::string> cellsOf(std::string_view line) {
    std::string text(Text::trimmed(line));
    if (!text.empty() && text.front() == '|') text.erase(0, 1);
    if (!text.empty() && text.back() == '|') text.pop_back();
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Runs one step past the end so that the last cell, which no pipe closes, is stored too.
    for (std::size_t at = 0; at <= text.size(); ++at)
        if (at == text.size() || (text[at] == '|' && (at == 0 || text[at - 1] != '\\'))) {
            cells.push_back(plain(std::string_view(text).substr(start, at - start)));
            start = at + 1;
        }
    return cells;
}

std::string lowered(std::string text) {
    // std::tolower is only defined for values that fit an unsigned char (or EOF), so bytes of
    // UTF-8 text must not arrive as negative numbers.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Splits on commas and middle dots alike. Empty pieces and lone dashes mean "none" and are
// dropped, so stray commas do no harm.
std::vector<std::string> listed(std::string text) {
    for (std::size_t at; (at = text.find(kMiddleDot)) != std::string::npos;) text.replace(at, kMiddleDot.size(), ",");
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at)
        if (at == text.size() || text[at] == ',') {
            const std::string name(Text::trimmed(std::string_view(text).substr(start, at - start)));
            if (!name.empty() && name != "-" && name != kEmDash) names.push_back(name);
            start = at + 1;
        }
    return names;
}

// A game library's row may give its engine modules in a column of their own, without "engine/".
std::string engineModules(const std::vector<std::string>& cells, std::size_t column) {
    // A row may have fewer cells than the headings.
    if (column >= cells.size()) return {};
    std::string names;
    // The leading comma lets the result be appended to another list: "a, b" becomes
    // ",engine/a,engine/b".
    for (const std::string& name : listed(cells[column])) names += ",engine/" + name;
    return names;
}

std::string listing(const std::set<std::string>& names) {
    return Text::joined({names.begin(), names.end()}, ", ", "nothing");
}

} // namespace

std::vector<Violation> DocChecker::check(std::string_view markdown, const std::string& docName) const {
    std::vector<Violation> violations;
    std::set<std::string> rowsSeen;
    int firstTableLine = 0;
    const std::vector<std::string_view> lines = Text::lines(markdown);
    for (std::size_t header = 0; header < lines.size(); ++header) {
        // Only a table's first line passes, so body rows are never read as headings.
        if (!isTableLine(lines[header]) || (header > 0 && isTableLine(lines[header - 1]))) continue;
        const std::vector<std::string> headings = cellsOf(lines[header]);
        const auto column = std::find_if(headings.begin(), headings.end(),
                                         [](const std::string& heading) { return lowered(heading) == "stands on"; });
        if (column == headings.end()) continue;
        const std::size_t standsOn = column - headings.begin();
        const auto engineColumn = std::find_if(headings.begin(), headings.end(), [](const std::string& heading) {
            return lowered(heading) == "engine modules";
        });
        // Line numbers count from 1, which leaves 0 free to mean that no such table was found yet.
        if (!firstTableLine) firstTableLine = static_cast<int>(header) + 1;
        // The line under the headings is the alignment row; the body runs to the first non-table line.
        for (std::size_t row = header + 2; row < lines.size() && isTableLine(lines[row]); ++row) {
            const std::vector<std::string> cells = cellsOf(lines[row]);
            const Module* module = cells.empty() ? nullptr : rules_.findModule(cells.front());
            if (!module) continue;
            rowsSeen.insert(module->name);
            // A row too short to reach the column counts as listing nothing, so its module's
            // declared dependencies are reported as missing.
            std::string cell = standsOn < cells.size() ? cells[standsOn] : "";
            if (engineColumn != headings.end()) cell += "," + engineModules(cells, engineColumn - headings.begin());
            const std::vector<Violation> found = checkRow(*module, cell, docName, static_cast<int>(row) + 1);
            violations.insert(violations.end(), found.begin(), found.end());
        }
    }
    for (const Module& module : rules_.modules())
        if (!rowsSeen.contains(module.name))
            violations.push_back({docName, firstTableLine ? firstTableLine : 1,
                                  "module " + module.name + " has no row in a table with a \"stands on\" column"});
    return violations;
}

std::vector<Violation> DocChecker::checkRow(const Module& module, std::string_view standsOn,
                                            const std::string& docName, int line) const {
    std::vector<Violation> violations;
    std::set<std::string> written;
    for (const std::string& name : listed(std::string(standsOn))) {
        // An unknown name gets its own violation and stays out of the set, so it is not reported
        // again as undeclared.
        const std::string dependency = moduleNamed(name, module);
        if (dependency.empty())
            violations.push_back({docName, line, module.name + " is said to stand on \"" + name + "\", which is no module"});
        else
            written.insert(dependency);
    }
    // std::set_difference needs sorted ranges, which the sets provide, and they also make order
    // and repeats in the table irrelevant. With a and b declared and b and c written, a is missing
    // and c is extra.
    const std::set<std::string> declared(module.dependencies.begin(), module.dependencies.end());
    std::set<std::string> missing, extra;
    std::set_difference(declared.begin(), declared.end(), written.begin(), written.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(written.begin(), written.end(), declared.begin(), declared.end(),
                        std::inserter(extra, extra.end()));
    if (missing.empty() && extra.empty()) return violations;
    std::string message = module.name + " stands on " + listing(declared) + " in the rules, but the table says " +
                          listing(written) + " (";
    if (!missing.empty()) message += "missing: " + listing(missing) + (extra.empty() ? "" : "; ");
    if (!extra.empty()) message += "not declared: " + listing(extra);
    violations.push_back({docName, line, message + ")"});
    return violations;
}

// A dependency as the rules name it: written in full, or, in an engine module's row, without "engine/".
std::string DocChecker::moduleNamed(const std::string& written, const Module& row) const {
    // The name as written is tried first, so a module of exactly that name wins over one under
    // "engine/".
    if (rules_.findModule(written)) return written;
    if (row.name.starts_with("engine/") && rules_.findModule("engine/" + written)) return "engine/" + written;
    return {};
}

} // namespace includecheck
