/*
 * Turns numbers into short display texts that use the separators of one process-wide locale.
 * FormatNumber picks a scale by magnitude and hands over to FormatOneDecimal or FormatGrouped.
 * Those two take plain digits from roundedDigits and add sign and separators afterwards, so the
 * locale has no influence on rounding. The locale sits in a single static slot, filled by
 * SetLocale or, if that has not happened, by the first CurrentLocale call.
 */
#include "Quirn/Flow/Utils.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace Quirn::Common {
namespace {

class EnglishSeparators : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return '.'; }
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

std::optional<std::locale>& chosenLocale() {
    // Built on first use, so code running during static initialisation can reach it too. It stays
    // empty until a locale is set or asked for.
    static std::optional<std::locale> locale;
    return locale;
}

// The value's decimal digits, as a general 15-significant-digit format shows them, rounded at
// `decimals` places half away from zero. Returns the integer and fraction digit strings.
std::pair<std::string, std::string> roundedDigits(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::abs(value));
    // buffer: d.dddddddddddddde±XX
    std::string digits;
    digits += buffer[0];
    // Index 1 is skipped, so it does not matter which one-byte decimal point the C locale prints.
    digits.append(buffer + 2, buffer + 16);
    const int exponent = std::atoi(buffer + 17);
    int pointAt = exponent + 1; // digits before the decimal point
    // 0.04 has exponent -2, so pointAt is -1 and one zero goes in front. The digits then start 04
    // with pointAt 0, and one decimal gives "0" and "0".
    if (pointAt < 0) {
        digits.insert(0, static_cast<std::size_t>(-pointAt), '0');
        pointAt = 0;
    }
    const std::size_t keep = static_cast<std::size_t>(pointAt + decimals);
    // Large values need more digits than the 15 held. The padding also guarantees that
    // digits[keep], which decides the rounding, exists.
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        // The carry runs left through nines: 999.95 at one decimal keeps 9999, which becomes 0000,
        // gains a leading 1 and yields "1000" and "0".
        int at = static_cast<int>(keep) - 1;
        while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9') digits[static_cast<std::size_t>(at--)] = '0';
        if (at >= 0) {
            ++digits[static_cast<std::size_t>(at)];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointAt;
        }
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(pointAt));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    return {integer, fraction};
}

std::string groupThousands(const std::string& integer, const std::numpunct<char>& separators) {
    const std::string grouping = separators.grouping();
    if (grouping.empty() || grouping[0] <= 0) return integer;
    std::string grouped;
    std::size_t groupIndex = 0;
    int groupSize = grouping[0];
    int inGroup = 0;
    for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
        if (inGroup == groupSize) {
            grouped.insert(grouped.begin(), separators.thousands_sep());
            inGroup = 0;
            // The last listed size repeats, so a grouping of "\3" turns 1234567 into 1,234,567.
            if (groupIndex + 1 < grouping.size() && grouping[groupIndex + 1] > 0) groupSize = grouping[++groupIndex];
        }
        grouped.insert(grouped.begin(), *it);
        ++inGroup;
    }
    return grouped;
}

std::string nonFinite(double value) {
    // NaN must be tested first: it compares false with 0 and would otherwise come out as infinity.
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-\u221E" : "\u221E";
}

} // namespace

void Utils::SetLocale(const std::locale& locale) { chosenLocale() = locale; }

std::locale Utils::UserLocale() {
    try {
        std::locale user("");
        // Judged by what it does, not its name: C, POSIX and C.UTF-8 alike group no thousands.
        if (!std::use_facet<std::numpunct<char>>(user).grouping().empty()) return user;
    } catch (const std::exception&) {
        // An unknown locale in the environment: fall through to the default.
    }
    // The new locale owns the facet and deletes it with the last locale that shares it, so there
    // is no delete here.
    return std::locale(std::locale::classic(), new EnglishSeparators);
}

const std::locale& Utils::CurrentLocale() {
    if (!chosenLocale()) chosenLocale() = UserLocale();
    return *chosenLocale();
}

std::string Utils::FormatOneDecimal(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    auto [integer, fraction] = roundedDigits(value, 1);
    const auto& separators = std::use_facet<std::numpunct<char>>(CurrentLocale());
    // The sign is decided after rounding, so -0.04 shows as "0" and not "-0".
    const bool negative = value < 0 && (integer != "0" || fraction != "0");
    std::string text = (negative ? "-" : "") + integer;
    if (fraction != "0") text += separators.decimal_point() + fraction;
    return text;
}

std::string Utils::FormatGrouped(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    const auto [integer, fraction] = roundedDigits(value, 0);
    const auto& separators = std::use_facet<std::numpunct<char>>(CurrentLocale());
    const bool negative = value < 0 && integer != "0";
    return (negative ? "-" : "") + groupThousands(integer, separators);
}

std::string Utils::FormatNumber(float num) {
    const float n = std::abs(num);
    // Dividing as double avoids a second float rounding before the digits are taken: 1500 gives
    // 1.5 and "1.5K" with English separators.
    if (n >= 1000000000.0f) return FormatOneDecimal(static_cast<double>(n) / 1000000000.0) + "B";
    if (n >= 1000000.0f) return FormatOneDecimal(static_cast<double>(n) / 1000000.0) + "M";
    if (n >= 1000.0f) return FormatOneDecimal(static_cast<double>(n) / 1000.0) + "K";
    return FormatGrouped(n);
}

} // namespace Quirn::Common
