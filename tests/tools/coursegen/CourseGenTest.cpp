// The course descriptions and the generator that turns them into course templates.
#include "tools/coursegen/CourseParser.h"
#include "tools/coursegen/CourseWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace coursegen {
namespace {

// The environment variable, read at run time, wins over the path compiled in, so a built test can
// be pointed at another source tree. Falling back depends on the variable being unset, not on its
// text: set but empty, it gives an empty path, and the content folders are then looked up from the
// working directory.
std::filesystem::path sourceDir() {
    const char* fromEnvironment = std::getenv("WAKEFIRE_SOURCE_DIR");
    return fromEnvironment ? fromEnvironment : WAKEFIRE_SOURCE_DIR;
}

// Reads in binary so the comparison with generated text sees the bytes as stored. A file that
// cannot be opened comes back as an empty string, so a missing template shows up as a mismatch,
// not as an error of its own.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kHeader = "course Test\nlength 200\n";

// Checks both directions: a description must generate exactly its stored template, and a stored
// template must have a description. The generated text is compared in memory, so a change to the
// writer's spacing or number format makes the stored files stale too.
TEST(ShippedCourseTemplates, EachIsWhatItsDescriptionGenerates) {
    const auto descriptions = sourceDir() / "content/courses";
    const auto templates = sourceDir() / "content/templates/courses";
    std::set<std::string> described;
    for (const auto& entry : std::filesystem::directory_iterator(descriptions)) {
        if (entry.path().extension() != ".course") continue;
        const ParseResult parsed = CourseParser::parseFile(entry.path());
        ASSERT_TRUE(parsed.ok()) << entry.path() << ": " << parsed.errors.front();
        const std::string name = entry.path().stem().string();
        // Remembered before the comparison, so a stale template is reported once as different and
        // not again below as having no description.
        described.insert(name);
        EXPECT_EQ(readFile(templates / (name + ".json")), CourseWriter::write(parsed.course))
            << name << ": regenerate with tools/coursegen (content/courses/README.md)";
    }
    // Without a minimum, a folder holding no descriptions would skip the loop body and pass
    // unnoticed.
    EXPECT_GE(described.size(), 5u);
    for (const auto& entry : std::filesystem::directory_iterator(templates))
        if (entry.path().extension() == ".json")
            EXPECT_TRUE(described.contains(entry.path().stem().string())) << entry.path() << " has no description";
}

TEST(CourseDescriptions, MistakesAreReportedWithTheirLine) {
    // Cases sit just past a limit where they can: gates at 30 and 32 are 2 apart where 3 is
    // needed, mud from 170 for 20 ends at 190, past 185, and a row at 195 is past it as well. The
    // last three break the header instead, and a course lacking its name or length is reported
    // without a line number.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {kHeader + "30: monye 2000\n", "line 3: unknown item \"monye\""},
        {kHeader + "30: money\n", "line 3: \"money\" needs a number"},
        {kHeader + "30: money 1000\n20: money 2000\n", "line 4: rows go forward"},
        {kHeader + "30: money 1000\n32: rate 2\n", "line 4: gates stand at least 3 apart"},
        {kHeader + "30: bucket\n40: money 1000\n", "line 4: gates stand at least 3 apart"}, // its gates at 38
        {kHeader + "30: bucket | pack m\n", "line 3: buckets, barriers and forks take the whole row"},
        {kHeader + "30: fork 20 | money 1\n", "line 3: buckets, barriers and forks take the whole row"},
        {kHeader + "30: mud\n", "line 3: \"mud\" needs a length from 5 to 60"},
        {kHeader + "30: fork 80\n", "line 3: \"fork\" needs a length from 5 to 60"},
        {kHeader + "170: mud 20\n", "line 3: \"mud\" runs past 15 before the end"},
        {kHeader + "30: turret @6\n", "line 3: items stand within 4 of the middle"},
        {kHeader + "30: money 1000 @5\n", "line 3: items stand within 4 of the middle"},
        {kHeader + "30: pack q\n", "line 3: \"pack\" needs a size"},
        {kHeader + "30: pack m wall 8\n", "line 3: only gates stand behind walls"},
        {kHeader + "30: money 1000 wall 9\n", "line 3: \"wall\" needs 8 or 12 bricks"},
        {kHeader + "30: obstacle 3000\n", "line 3: an obstacle starts below zero"},
        {kHeader + "195: money 1000\n", "line 3: rows stand between 5 and 15 before the end"},
        {kHeader + "30: money 1 | money 2 | money 3 | money 4\n", "line 3: at most three things stand side by side"},
        {"length 200\n30: money 1000\n", "the course has no name"},
        {"course Test\n30: money 1000\n", "the course has no length"},
        {kHeader + "widht 12\n", "line 3: \"widht\" is neither a header"},
    };
    for (const auto& c : cases) {
        const ParseResult parsed = CourseParser::parse(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        bool found = false;
        // The message must open the error, but the error may say more after it. Any of the
        // reported errors may match, so a mistake that sets off a second complaint still passes.
        for (const std::string& error : parsed.errors) found = found || error.find(c.message) == 0;
        EXPECT_TRUE(found) << c.message << "\n got: " << parsed.errors.front();
    }
    // Every problem of a description is reported, not only the first.
    EXPECT_EQ(CourseParser::parse(kHeader + "30: monye 1\n40: pack q\n").errors.size(), 2u);
}

// Puts the loose spellings in one text: comments on their own line and after a value, doubled and
// trailing spaces, a blank line, indented rows, and signed numbers. "-2K" has to read as -2000,
// and "slide -3 1.2" as a target of -3 reached in 1.2 seconds.
TEST(CourseDescriptions, ACommentedDescriptionReadsAsWritten) {
    const ParseResult parsed = CourseParser::parse("# a course\ncourse  Open Water \nlength 270  # the end\nseed 9\n\n"
                                                   " 30: pack m | pack l @2\n108: money -2K | rate +3 slide -3 1.2\n"
                                                   "150: upgrade paid 15000\n160: coins 4 @-2.5\n");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    const Course& course = parsed.course;
    EXPECT_EQ(course.name, "Open Water");
    EXPECT_FLOAT_EQ(course.length, 270.0f);
    EXPECT_EQ(course.seed, 9u);
    // Stops the test on a wrong count, since the checks below index the rows directly.
    ASSERT_EQ(course.rows.size(), 4u);
    EXPECT_EQ(course.rows[0].items[1].packSize, "l");
    EXPECT_FLOAT_EQ(*course.rows[0].items[1].x, 2.0f);
    EXPECT_FLOAT_EQ(course.rows[1].items[0].value, -2000.0f);
    EXPECT_FLOAT_EQ(*course.rows[1].items[1].slideTo, -3.0f);
    EXPECT_FLOAT_EQ(course.rows[1].items[1].slideSeconds, 1.2f);
    EXPECT_EQ(course.rows[2].items[0].kind, ItemKind::PaidUpgrade);
    EXPECT_FLOAT_EQ(course.rows[2].items[0].value, 15000.0f);
}

// Items without "@" are spread by how many share the row: two stand at -2.5 and 2.5, three at
// -3.4, 0 and 3.4.
TEST(CourseTemplates, ItemsStandInTheirLanesAndCarryWhatTheDescriptionSays) {
    const ParseResult parsed = CourseParser::parse(kHeader + " 30: pack s\n 50: money -2000 | money 2000 wall 8\n"
                                                             " 70: rate 1 | range 2 | money 3\n 90: money 1000 slide 3\n"
                                                             "110: coins 3 @-2\n");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    const std::string out = CourseWriter::write(parsed.course);
    // Plain text search, so key order, spacing and number format are part of what is expected.
    // Fragments start partway through a template's path, which leaves its folder unchecked.
    auto has = [&](const std::string& fragment) { return out.find(fragment) != std::string::npos; };
    // The row asks for a small pack, yet the three sizes are expected in the list.
    EXPECT_TRUE(has(R"("AmmoPackBase.ammoPacks": ["@templates/runner/pack_s.json", "@templates/runner/pack_m.json", "@templates/runner/pack_l.json"])"));
    EXPECT_TRUE(has(R"(money_gate.json", "position": [-2.5, 0, 50], "set": {"Gate.money": -2000})"));
    // The wall stands 1.6 in front of its gate (50 - 1.6 = 48.4), and the gate refers to it by the
    // id given here, so the two must agree.
    EXPECT_TRUE(has(R"(block_wall_8.json", "id": "wall1", "position": [2.5, 0, 48.4])"));
    EXPECT_TRUE(has(R"("position": [2.5, 0, 50], "set": {"Gate.money": 2000, "Gate.gateBlock": "#wall1/GateBlock"})"));
    EXPECT_TRUE(has(R"(fire_rate_gate.json", "position": [-3.4, 0, 70])"));
    EXPECT_TRUE(has(R"(fire_range_gate.json", "position": [0, 0, 70])"));
    EXPECT_TRUE(has(R"(money_gate.json", "position": [3.4, 0, 70])"));
    // The description gives no time for the slide, so 1.5 is the default; the target keeps the
    // row's 90 and takes 3 as its x.
    EXPECT_TRUE(has(R"({"name": "POS", "position": [3, 0, 90], "components": [{"type": "MovingGatePOS", "moveTime": 1.5}]})"));
    // The row starts at 110, so a coin at 117 shows the line of coins running forward from it.
    EXPECT_TRUE(has(R"(coin_pickup.json", "position": [-2, 0, 117])"));
    EXPECT_TRUE(has(R"(level_end.json", "position": [0, 0, 190])"));
    EXPECT_TRUE(has(R"(finish/finish_strip.json", "position": [0, 0, 200])"));
    EXPECT_TRUE(has(R"(course_end.json", "position": [0, 0, 236])"));
}

// The money row at 75 lies inside the fork that starts at 60: a fork takes its own row whole, but
// later rows may stand along its arms. Their "@-4" and "@4" are the outermost places accepted.
TEST(CourseTemplates, HazardsStandWhereTheRowPutsThemAndStretchToTheirLength) {
    const ParseResult parsed = CourseParser::parse(kHeader + " 30: turret @-2.5 | mud 20 @2.5\n 60: fork 40\n"
                                                             " 75: money 1000 @-4 | money 2000 @4\n");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    EXPECT_FLOAT_EQ(parsed.course.rows[0].items[1].value, 20.0f);
    const std::string out = CourseWriter::write(parsed.course);
    auto has = [&](const std::string& fragment) { return out.find(fragment) != std::string::npos; };
    EXPECT_TRUE(has(R"(turret.json", "position": [-2.5, 0, 30]})"));
    // A length becomes a stretch along z at ten units to one, so 20 gives 2.
    EXPECT_TRUE(has(R"(mud.json", "position": [2.5, 0, 30], "scale": [1, 1, 2]})"));
    EXPECT_TRUE(has(R"(fork_start.json", "position": [0, 0, 60]})"));
    EXPECT_TRUE(has(R"(fork_rock.json", "position": [0, 0, 66], "scale": [1, 1, 3.7]})")); // to 3 before the arms meet
    // The rock starts at 66 and its 3.7 stands for 37, which brings it to the merge at 103.
    EXPECT_TRUE(has(R"(fork_merge.json", "position": [0, 0, 103]})"));
}

// Builds the course by hand, without the parser and with no rows, so the text holds just what the
// writer adds by itself. Writing twice must give equal text, which the comparison of shipped
// templates relies on, while a new seed must change it.
TEST(CourseTemplates, TheBanksStayClearOfTheHullAndFollowTheSeed) {
    Course course;
    course.name = "Banks";
    course.length = 200;
    course.seed = 3;
    const std::string first = CourseWriter::write(course);
    EXPECT_EQ(first, CourseWriter::write(course)); // the same course, the same text
    course.seed = 4;
    EXPECT_NE(first, CourseWriter::write(course));
    // The rope stands at 6.6 from the middle, beyond the 4 allowed to items, and begins 20 before
    // the course's zero.
    EXPECT_NE(first.find(R"(lane_rope.json", "position": [-6.6, 0, -20])"), std::string::npos);
}

} // namespace
} // namespace coursegen
