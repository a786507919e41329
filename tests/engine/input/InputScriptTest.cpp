/*
 * Checks the text format for scripted touches, in which each line holds a time, an action, a
 * finger and a position that a lift may leave out. Good scripts are parsed and their steps
 * inspected, with both limits of the position range included; bad ones must give no script and an
 * error that names the line and the offending text.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(InputScript, ReadsStepsWithPixelsPercentagesAndOptionalLiftPositions) {
    std::string error;
    const auto script = InputScript::parse("# a drag\n0.5 down 0 50% 20%\n0.6 move 0 +300 -2.5e1  # comment\n0.8 up 0\n",
                                           &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 3u);
    EXPECT_TRUE(script->steps()[0].relativeX);
    // Percentages are stored as fractions, so 20% becomes 0.2, and a flag for the axis tells them
    // from pixels.
    EXPECT_FLOAT_EQ(script->steps()[0].position.y, 0.2f);
    // A leading plus sign and an exponent are both accepted: -2.5e1 is -25.
    EXPECT_EQ(script->steps()[1].position, glm::vec2(300, -25));
    EXPECT_EQ(script->steps()[2].action, InputScript::Action::Up);
}

TEST(InputScript, TouchesMayLieUpToAScreenBeyondAnEdge) {
    std::string error;
    const auto script = InputScript::parse("0 down 0 -100% 200%\n1 move 0 100000 -100000\n2 up 0\n", &error);
    ASSERT_TRUE(script) << error;
    // Both limits are themselves allowed: -100% is stored as -1 and 200% as 2, while 200.01% is
    // refused in the table below.
    EXPECT_EQ(script->steps()[0].position, glm::vec2(-1.0f, 2.0f));
    EXPECT_EQ(script->steps()[1].position, glm::vec2(100000.0f, -100000.0f));
}

TEST(InputScript, RefusesNonFiniteOrFarNumbersAndTrailingJunkWithTheLineNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is only the beginning of the expected error. The 1e38% case spells out the
    // allowed ranges too, which pins the explanation that follows the quoted text.
    const Case cases[] = {
        {"nan down 0 10 10", "line 2: bad time 'nan'"},
        {"inf down 0 10 10", "line 2: bad time 'inf'"},
        {"1e999 down 0 10 10", "line 2: bad time '1e999'"},
        {"1.5s down 0 10 10", "line 2: bad time '1.5s'"},
        {"1 down 0x 10 10", "line 2: bad finger '0x'"},
        {"1 down 0 nan 10", "line 2: bad position 'nan 10'"},
        {"1 move 0 10 -inf", "line 2: bad position '10 -inf'"},
        {"1 move 0 10 1e39", "line 2: bad position '10 1e39'"}, // beyond a float
        {"1 move 0 nan% 10", "line 2: bad position 'nan% 10'"},
        {"1 move 0 1e38% 10", "line 2: bad position '1e38% 10' (pixels up to 100000 either way, or percentages from -100% to 200%)"},
        {"1 move 0 10 200.01%", "line 2: bad position '10 200.01%'"},
        {"1 down 0 -100.5% 10", "line 2: bad position '-100.5% 10'"},
        {"1 down 0 -3e38 10", "line 2: bad position '-3e38 10'"},
        {"1 down 0 10 100001", "line 2: bad position '10 100001'"},
        {"1 down 0 10 10px", "line 2: bad position '10 10px'"},
        {"1 down 0 10 10 20", "line 2: unexpected '20' after the step"},
        {"1 up 0 10", "line 2: missing y after '10'"},
        {"1 up 0 10 10 again", "line 2: unexpected 'again' after the step"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(std::string("0 down 0 1 1\n") + c.line + "\n", &error)) << c.line;
        EXPECT_TRUE(error.starts_with(c.message)) << c.line << " → " << error;
    }
}

} // namespace
} // namespace engine
