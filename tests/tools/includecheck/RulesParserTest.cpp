// Reading a rules file: what it declares, and the mistakes that stop the checker before it starts.
#include "tests/tools/includecheck/SourceTree.h"

#include "tools/includecheck/UsageError.h"

#include <gtest/gtest.h>

namespace includecheck {
namespace {

// Parses rules text against a scratch tree and checks the Rules it yields, or the UsageError it
// raises. Most tests go through SourceTree::rules, which appends the root line after the text so
// that line numbers in errors still match the text. The tests about the root itself call
// RulesParser::parse or load directly, since they need a missing, bad or relative root.
class RulesParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creating game/Quirn/Save also creates game/Quirn, which the rules below declare as a
        // module of its own.
        for (const char* folder : {"engine/core", "engine/storage", "game/Quirn/Save"}) tree.folder(folder);
    }

    // The usage error `text` makes, or "" when it reads.
    std::string errorOf(const std::string& text) const {
        try {
            tree.rules(text);
            return "";
        } catch (const UsageError& error) {
            return error.what();
        }
    }

    SourceTree tree;
};

TEST_F(RulesParserTest, ReadsModulesDependenciesAndPlatforms) {
    const Rules rules = tree.rules("# the build's modules\n"
                                   "include-root ./\ninclude-root game\nscan engine game   # checked\n"
                                   "depends engine/storage engine/core\n" // before the module it names
                                   "module engine/core engine/core\nmodule engine/storage engine/storage\n"
                                   "module Quirn game/Quirn\nmodule Quirn/Save game/Quirn/Save/\n"
                                   "depends Quirn engine/core\ndepends Quirn engine/storage engine/core\n"
                                   "owns engine/storage sqlite\nplatform sqlite sqlite3*.h\n"
                                   "exempt game/Quirn/Legacy.cpp\n");

    // "./" is stored as an empty string, the root itself.
    EXPECT_EQ(rules.includeRoots(), (std::vector<std::string>{"", "game"}));
    EXPECT_EQ(rules.scanFolders(), (std::vector<std::string>{"engine", "game"}));
    // Quirn has two depends lines and the second names engine/core again; the lists are merged and
    // the repeated name is kept once.
    EXPECT_EQ(rules.findModule("Quirn")->dependencies, (std::vector<std::string>{"engine/core", "engine/storage"}));
    EXPECT_EQ(rules.findModule("engine/storage")->dependencies, std::vector<std::string>{"engine/core"});
    EXPECT_EQ(rules.moduleOf("game/Quirn/Save/SaveFile.cpp")->name, "Quirn/Save");
    // SaveLoad.cpp begins with the letters of the Save folder, but folders match on whole path
    // components, so it belongs to the parent module.
    EXPECT_EQ(rules.moduleOf("game/Quirn/SaveLoad.cpp")->name, "Quirn");
    EXPECT_EQ(rules.moduleOf("game/Other/X.cpp"), nullptr);
    EXPECT_EQ(rules.ownersOf("sqlite"), std::vector<std::string>{"engine/storage"});
    EXPECT_TRUE(rules.findPlatform("sqlite")->covers("sqlite3ext.h"));
    EXPECT_TRUE(rules.isExempt("game/Quirn/Legacy.cpp"));
}

TEST_F(RulesParserTest, MistakesAreUsageErrorsWithTheirLine) {
    const std::string modules = "module engine/core engine/core\nmodule engine/storage engine/storage\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {modules + "depends engine/storage engine/core engine/nope\n", "test.rules:3: unknown module \"engine/nope\""},
        {modules + "depends engine/nope engine/core\n", "test.rules:3: unknown module \"engine/nope\""},
        {modules + "owns engine/core sdl\n", "test.rules:3: unknown platform library \"sdl\""},
        {modules + "depends engine/core engine/core\n", "test.rules:3: engine/core cannot depend on itself"},
        {modules + "module engine/core engine/storage\n", "test.rules:3: module engine/core is declared twice"},
        {modules + "module Quirn game/Quirn/Sav\n", "test.rules:3: game/Quirn/Sav is not a folder under "},
        {modules + "module Other engine/core\n", "test.rules: folder engine/core belongs to both engine/core and Other"},
        {"scan ../elsewhere\n", "test.rules:1: ../elsewhere is not a path inside the root"},
        {"include-root\n", "test.rules:1: expected include-root <folder>"},
        {"platform sdl\n", "test.rules:1: expected platform <library> <glob>..."},
        {"module engine/core\n", "test.rules:1: expected module <name> <folder>..."},
        {"modules engine/core engine/core\n", "test.rules:1: unknown directive \"modules\""},
        {"root /tmp\n", "test.rules:3: root is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the start is compared because the "not a folder under" message goes on with the
        // scratch root, whose path differs from run to run. A text that parses gives "", which
        // fails too, as no expected error is empty.
        EXPECT_TRUE(errorOf(c.text).starts_with(c.error)) << errorOf(c.text);
    }
}

TEST_F(RulesParserTest, ARulesFileNeedsARootThatIsAFolder) {
    // Calls parse directly, because SourceTree::rules would supply the root line whose absence is
    // tested.
    EXPECT_THROW(RulesParser::parse("scan engine\n", "test.rules", tree.root()), UsageError);
    EXPECT_THROW(RulesParser::parse("root no/such/folder\n", "test.rules", tree.root()), UsageError);
    EXPECT_THROW(RulesParser::load(tree.root() / "missing.rules"), UsageError);
}

TEST_F(RulesParserTest, ARelativeRootIsTakenFromTheRulesFilesFolder) {
    tree.write("tools/check/build.rules", "root ../..\nscan engine\nmodule engine/core engine/core\n");
    const Rules rules = RulesParser::load(tree.root() / "tools/check/build.rules");
    // Path equality compares the written form and does not look at the disk, so this holds only if
    // ../.. has been resolved against tools/check and normalized away.
    EXPECT_EQ(rules.root(), tree.root());
}

} // namespace
} // namespace includecheck
