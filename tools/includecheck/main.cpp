// includecheck: holds every #include of the source tree to a rules file's modules (README.md).
//   includecheck RULES                     check the includes; exit 1 when any breaks a rule
//   includecheck RULES --check-doc FILE.md check FILE.md's module tables against the rules
// Exit status 2 for a bad command line or rules file.
#include "tools/includecheck/DocChecker.h"
#include "tools/includecheck/IncludeChecker.h"
#include "tools/includecheck/RulesParser.h"
#include "tools/includecheck/Text.h"
#include "tools/includecheck/UsageError.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kUsage = "usage: includecheck RULES [--check-doc FILE.md]\n";

// What the command line asks for. Without a doc the includes are checked; with one, the document
// is checked instead.
struct Arguments {
    std::string rules;
    std::optional<std::string> doc;
};

// The rules file and the option may come in either order. If the option is repeated, the last
// document counts.
Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check-doc") {
            // Tested before the index moves on, so a missing value is reported instead of being
            // read from behind the last argument.
            if (i + 1 == argc) throw includecheck::UsageError("--check-doc needs a markdown file");
            arguments.doc = argv[++i];
        } else if (argument.starts_with("-") || !arguments.rules.empty()) {
            // Reached by an unknown option and by a second rules file alike.
            throw includecheck::UsageError("unexpected argument \"" + argument + "\"");
        } else {
            arguments.rules = argument;
        }
    }
    if (arguments.rules.empty()) throw includecheck::UsageError("no rules file given");
    return arguments;
}

// Prints the outcome and returns the exit status. Violations go to standard output, one per line,
// and their count to standard error, so a redirected list holds nothing else. The summary is
// printed only when there are none.
int report(const std::vector<includecheck::Violation>& violations, const std::string& summary) {
    for (const includecheck::Violation& violation : violations) std::cout << violation.text() << "\n";
    if (!violations.empty()) {
        std::cerr << "includecheck: " << violations.size() << " violation" << (violations.size() == 1 ? "" : "s")
                  << "\n";
        return 1;
    }
    std::cout << "includecheck: " << summary << "\n";
    return 0;
}

// The summary text is built in either case, but report() uses it only on success.
int checkIncludes(const includecheck::Rules& rules) {
    const includecheck::CheckReport result = includecheck::IncludeChecker(rules).check();
    return report(result.violations, std::to_string(result.files) + " files, " + std::to_string(result.includes) +
                                         " includes, no violations");
}

// The document's name is passed along with its text, and a document that cannot be read throws,
// which main() turns into status 2.
int checkDoc(const includecheck::Rules& rules, const std::string& doc) {
    return report(includecheck::DocChecker(rules).check(includecheck::Text::read(doc), doc),
                  doc + " agrees with the rules on " + std::to_string(rules.modules().size()) + " modules");
}

} // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the sole argument; next to others, `--help` is refused as
    // unexpected.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    Arguments arguments;
    // A separate try block, because a bad command line also prints the usage, while later failures
    // show just their message.
    try {
        arguments = parseArguments(argc, argv);
    } catch (const includecheck::UsageError& error) {
        std::cerr << "includecheck: " << error.what() << "\n" << kUsage;
        return 2;
    }
    try {
        const includecheck::Rules rules = includecheck::RulesParser::load(arguments.rules);
        return arguments.doc ? checkDoc(rules, *arguments.doc) : checkIncludes(rules);
    } catch (const std::exception& error) { // a bad rules file, an unreadable document or folder
        // Catching std::exception covers UsageError as well as the errors the filesystem library
        // throws, so these end with status 2 and are not mistaken for violations, which give 1.
        std::cerr << "includecheck: " << error.what() << "\n";
        return 2;
    }
}
