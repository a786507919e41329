// Finding the #include lines of a source: what the lexer must not take for one.
#include "tools/includecheck/IncludeScanner.h"

#include <gtest/gtest.h>

namespace includecheck {
namespace {

// Feeds short sources to IncludeScanner::scan and checks which directives it reports and on which
// lines. found turns a directive into its line number, a space and the name with its delimiters,
// such as `2 "b.h"`, so one vector comparison covers line, form and order.
std::vector<std::string> found(const std::string& source) {
    std::vector<std::string> lines;
    for (const IncludeDirective& include : IncludeScanner::scan(source))
        lines.push_back(std::to_string(include.line) + " " + include.spelled());
    return lines;
}

TEST(IncludeScanner, FindsDirectivesHoweverTheyAreSpaced) {
    EXPECT_EQ(found("#include <a.h>\n  #  include \"b.h\"\n\t#\tinclude<c/d.h>\n/* why */ #include \"e.h\"\n"
                    "#include_next <f.h>\r\n#include MACRO_HEADER\n"),
              (std::vector<std::string>{"1 <a.h>", "2 \"b.h\"", "3 <c/d.h>", "4 \"e.h\"", "5 <f.h>"}));
}

TEST(IncludeScanner, SkipsIncludesInCommentsStringsAndOtherDirectives) {
    const std::string source = "// #include <a.h>\n"                              // 1
                               "/* #include <b.h>\n"                              // 2
                               "#include <c.h> */ int x;\n"                       // 3
                               "const char* s = \"#include <d.h>\";\n"            // 4
                               "auto raw = R\"x(\n#include <e.h>\n)\" )x\";\n"    // 5-7
                               "#error it's \"#include <f.h>\"\n"                 // 8
                               "#define JOIN(a) a \\\n  #include <g.h>\n"         // 9-10
                               "int y; #include <h.h>\n"                          // 11
                               "// a comment \\\n#include <i.h>\n"                // 12-13
                               "#include \"real.h\" // #include <j.h>\n";         // 14
    EXPECT_EQ(found(source), (std::vector<std::string>{"14 \"real.h\""}));
}

// Quotes and comment markers that a careless lexer would read as opening a comment, or as ending one early.
TEST(IncludeScanner, TellsLiteralsFromCommentOpeners) {
    const std::string source = "const char* glob = \"src/*\";\n"          // 1
                               "#include \"after_string.h\"\n"             // 2
                               "char quote = '\"'; /* a comment\n"         // 3
                               "#include <in_comment_1.h> */\n"            // 4
                               "int n = 1'000'000; /* it's\n"              // 5
                               "#include <in_comment_2.h> */\n"            // 6
                               "auto r = LR\"(a\" /*)\";\n"                // 7
                               "#include <after_raw.h>\n";                 // 8
    EXPECT_EQ(found(source), (std::vector<std::string>{"2 \"after_string.h\"", "8 <after_raw.h>"}));
}

} // namespace
} // namespace includecheck
