#pragma once
#include <string_view>

namespace Quirn::Common {

// Money read back from a store (the player file, the settings) is only trusted when it is an amount the
// game could have put there: finite, not negative and no larger than any run of levels can earn. A
// damaged value would otherwise stick for good (infinity swallows every coin added to it) or come back
// as a fortune or a debt.
class MoneyCheck {
public:
    // Far beyond what the coins of every level ever played add up to, and still shown by FormatNumber.
    static constexpr float kMostMoney = 1e12f;

    static bool IsPlausible(float amount);
    // `amount` when plausible; otherwise `replacement`, with a warning naming `what` and both values.
    static float Checked(float amount, float replacement, std::string_view what);
};

} // namespace Quirn::Common
