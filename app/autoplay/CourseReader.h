#pragma once
#include <optional>
#include <string>

// What a sensible player makes of the course ahead of the boat: the nearest row that asks for a
// choice (a pair of gates, a pack, a barrier, bucket gates, coins) and the x to steer for in it.
// It reads what the player sees: the numbers on the gates, whether a pack is still on the water,
// which barrier is up, which bucket gates are lit.
class CourseReader {
public:
    struct Choice {
        float x = 0;
        float z = 0;          // where the row stands
        std::string what;     // for logs and tests: "money 3000", "pack", "barrier", "avoid obstacle"...
    };

    // Nothing when the water ahead is clear.
    static std::optional<Choice> choose(float boatX, float boatZ);
    // As `choose`, but of a row with two or more things worth taking, the second best (a player who
    // misread the values); any other row as `choose` has it.
    static std::optional<Choice> chooseWorse(float boatX, float boatZ);
    // What sailing at `x` from `boatZ` to `untilZ` is likely to cost: a shell from each turret whose
    // line it sits in, and the slow stretch of each mud flat it crosses (in run money).
    static float hazardCost(float x, float boatZ, float untilZ);
    // `x`, or the nearest spot clear of the shells flying at the boat and of the mud just ahead.
    static Choice keepClear(const Choice& wanted, float boatX, float boatZ);

    static constexpr float kLookAhead = 42.0f;

private:
    static std::optional<Choice> pick(float boatX, float boatZ, bool secondBest);
};
