// The architecture document's module tables against the rules the build is checked by.
#include "tests/tools/includecheck/SourceTree.h"

#include "tools/includecheck/DocChecker.h"

#include <gtest/gtest.h>

namespace includecheck {
namespace {

// Checks DocChecker against one fixed set of five modules, using markdown tables that either agree
// with the declared dependencies or differ in one place. The fixture creates the module folders in
// a scratch tree; violationsIn parses the rules against that tree, runs the checker on the
// markdown and returns the violations as text. Tests join an engine table and a second table into
// one document, so the line numbers in the expected messages count through both.
class DocCheckerTest : public ::testing::Test {
protected:
    // The folders have to exist before violationsIn runs, because the rules parser refuses a
    // module whose folder is not in the tree.
    void SetUp() override {
        for (const char* folder : {"engine/core", "engine/storage", "engine/content", "game/Quirn", "game/Quirn/Save"})
            tree.folder(folder);
    }

    std::vector<std::string> violationsIn(const std::string& markdown) const {
        const Rules rules = tree.rules("module engine/core engine/core\nmodule engine/storage engine/storage\n"
                                       "module engine/content engine/content\n"
                                       "module Quirn game/Quirn\nmodule Quirn/Save game/Quirn/Save\n"
                                       "depends engine/storage engine/core\n"
                                       "depends engine/content engine/core engine/storage\n"
                                       "depends Quirn engine/core engine/content\ndepends Quirn/Save Quirn\n");
        std::vector<std::string> lines;
        for (const Violation& violation : DocChecker(rules).check(markdown, "ARCHITECTURE.md"))
            lines.push_back(violation.text());
        return lines;
    }

    SourceTree tree;
};

// Lines 1-9; a test changes one row of it.
const std::string kEngineTable = "# Modules\n"
                                 "\n"
                                 "| module | stands on | owns |\n"
                                 "| --- | --- | --- |\n"
                                 "| `engine/core` | — | objects |\n"
                                 "| engine/storage | core | files |\n"
                                 "| engine/content | `core` · `storage` | scenes |\n"
                                 "\n"
                                 "Text between the tables.\n";
const std::string kGameTable = "\n"
                               "| folder | what goes there | Stands On |\n"
                               "|:--|:--|:--|\n"
                               "| `Quirn` | the framework | engine/content, engine/core |\n"
                               "| Quirn/Save | save files | `Quirn` |\n"
                               "| game/Runner | not a module | anything |\n";

// Replaces the first occurrence of `row` only. `row` must occur in `text`: otherwise find gives
// npos and replace throws std::out_of_range.
std::string withRow(const std::string& text, const std::string& row, const std::string& replacement) {
    std::string changed = text;
    changed.replace(changed.find(row), row.size(), replacement);
    return changed;
}

TEST_F(DocCheckerTest, TablesThatListEachModulesDependenciesPass) {
    EXPECT_EQ(violationsIn(kEngineTable + kGameTable), std::vector<std::string>{});
}

TEST_F(DocCheckerTest, AMissingOrExtraDependencyIsReportedOnItsRow) {
    const std::string storageRow = "| engine/storage | core | files |";
    const std::string quirnRow = "| `Quirn` | the framework | engine/content, engine/core |";
    const struct {
        std::string markdown;
        std::string violation;
    } cases[] = {
        {withRow(kEngineTable, storageRow, "| engine/storage | - | files |") + kGameTable,
         "ARCHITECTURE.md:6: engine/storage stands on engine/core in the rules, but the table says nothing "
         "(missing: engine/core)"},
        {withRow(kEngineTable, storageRow, "| engine/storage | core, content | files |") + kGameTable,
         "ARCHITECTURE.md:6: engine/storage stands on engine/core in the rules, but the table says engine/content, "
         "engine/core (not declared: engine/content)"},
        {kEngineTable + withRow(kGameTable, quirnRow, "| Quirn | framework | engine/core, Quirn/Save |"),
         "ARCHITECTURE.md:13: Quirn stands on engine/content, engine/core in the rules, but the table says "
         "Quirn/Save, engine/core (missing: engine/content; not declared: Quirn/Save)"},
        // Outside an engine row, a name without its prefix is not the engine module.
        {kEngineTable + withRow(kGameTable, quirnRow, "| Quirn | framework | content, engine/core |"),
         "ARCHITECTURE.md:13: Quirn is said to stand on \"content\", which is no module"},
        {withRow(kEngineTable, storageRow, "| engine/srorage | core | files |") + kGameTable,
         "ARCHITECTURE.md:3: module engine/storage has no row in a table with a \"stands on\" column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.violation);
        const std::vector<std::string> found = violationsIn(c.markdown);
        // front() on an empty vector is undefined, so this stops the test first. Only the first
        // violation is compared; one changed row may give more.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), c.violation);
    }
}

TEST_F(DocCheckerTest, AnEngineModulesColumnAddsEngineModulesWithoutTheirPrefix) {
    const std::string table = "| library | stands on | engine modules |\n| --- | --- | --- |\n"
                              "| Quirn | — | core, content |\n| Quirn/Save | Quirn | |\n";
    EXPECT_EQ(violationsIn(kEngineTable + table), std::vector<std::string>{});
    const std::vector<std::string> found = violationsIn(kEngineTable + withRow(table, "core, content", "core"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), "ARCHITECTURE.md:12: Quirn stands on engine/content, engine/core in the rules, but the table "
                             "says engine/core (missing: engine/content)");
}

TEST_F(DocCheckerTest, ADocumentWithoutTheTablesNamesEveryModule) {
    // The table here has no "stands on" column, so its engine/core row does not count, and the
    // five declared modules give one violation apiece.
    EXPECT_EQ(violationsIn("# Nothing here\n| module | owns |\n| --- | --- |\n| engine/core | objects |\n").size(), 5u);
}

} // namespace
} // namespace includecheck
