/*
 * Checks how numbers become short display texts: rounding, K, M and B suffixes, and the separators
 * of a chosen locale. The locale is set through a static call and applies to all later formatting,
 * so the fixture sets English separators before and after each test.
 */
#include "Quirn/Flow/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Quirn::Common::Utils;

class Separators : public std::numpunct<char> {
public:
    Separators(char point, char thousands) : point_(point), thousands_(thousands) {}

protected:
    char do_decimal_point() const override { return point_; }
    char do_thousands_sep() const override { return thousands_; }
    // The string holds the character with value 3, not the digit, which means groups of three
    // digits repeated to the left.
    std::string do_grouping() const override { return "\3"; }

private:
    char point_, thousands_;
};

class FormatNumber : public ::testing::Test {
protected:
    // The locale takes ownership of the facet and deletes it, so the plain new needs no matching
    // delete.
    void SetUp() override { Utils::SetLocale(std::locale(std::locale::classic(), new Separators('.', ','))); }
    void TearDown() override { SetUp(); }
};

TEST_F(FormatNumber, EnglishTable) {
    struct Case {
        float value;
        const char* text;
    };
    // Halves round away from zero: 2.5 gives 3. The suffix is chosen before rounding, so 999.6
    // becomes "1,000" and 999999 becomes "1000K". The sign is dropped, as -1500 shows.
    const Case cases[] = {
        {0, "0"},           {999, "999"},        {999.6f, "1,000"},       {999.4f, "999"},
        {1000, "1K"},       {1500, "1.5K"},      {1050, "1.1K"},          {1049, "1K"},
        {2500000, "2.5M"},  {3000000000, "3B"},  {-1500, "1.5K"},         {999999, "1000K"},
        {12345678, "12.3M"}, {0.5f, "1"},        {2.5f, "3"},             {-0.4f, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatNumber(c.value), c.text) << c.value;
    }
}

TEST_F(FormatNumber, UsesTheLocaleSeparators) {
    Utils::SetLocale(std::locale(std::locale::classic(), new Separators(',', '.')));
    EXPECT_EQ(Utils::FormatNumber(1500), "1,5K");
    EXPECT_EQ(Utils::FormatNumber(999.6f), "1.000");
}

// The environment decides, but a locale that groups nothing (as the minimal ones do) gives English grouping.
TEST_F(FormatNumber, TheUsersLocaleGroupsThousandsEvenWhereItDefinesNone) {
    const char* saved = std::getenv("LC_ALL");
    // Copied because a later setenv may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    struct Case {
        const char* locale;
        const char* text;
    };
    for (const Case c : {Case{"C", "1,234,567"}, Case{"POSIX", "1,234,567"}, Case{"C.UTF-8", "1,234,567"},
                         Case{"no_SUCH.locale", "1,234,567"}}) {
        ::setenv("LC_ALL", c.locale, 1);
        // Must follow setenv, since the user's locale is read from the environment.
        Utils::SetLocale(Utils::UserLocale());
        EXPECT_EQ(Utils::FormatGrouped(1234567.0), c.text) << c.locale;
        EXPECT_EQ(Utils::FormatNumber(1500), "1.5K") << c.locale;
    }
    // Tells a variable that was unset from one that was empty.
    if (saved)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(FormatNumber, InfiniteMoneyDoesNotBreakTheText) {
    // Infinity passes every threshold and so gets the largest suffix, while NaN gets none.
    EXPECT_EQ(Utils::FormatNumber(std::numeric_limits<float>::infinity()), "\u221EB");
    EXPECT_EQ(Utils::FormatNumber(std::nanf("")), "NaN");
}

TEST_F(FormatNumber, GroupsLargeWholeNumbers) {
    EXPECT_EQ(Utils::FormatGrouped(1234567.0), "1,234,567");
    EXPECT_EQ(Utils::FormatOneDecimal(0.05), "0.1");
    EXPECT_EQ(Utils::FormatOneDecimal(0.04), "0");
}

} // namespace
