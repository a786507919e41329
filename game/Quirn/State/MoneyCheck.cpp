/*
 * Tests an amount of money against the range the game accepts and swaps one outside it for the
 * caller's replacement, logging a warning.
 */
#include "Quirn/State/MoneyCheck.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Quirn::Common {

// Both ends count as plausible: 0 and kMostMoney pass.
bool MoneyCheck::IsPlausible(float amount) { return std::isfinite(amount) && amount >= 0.0f && amount <= kMostMoney; }

float MoneyCheck::Checked(float amount, float replacement, std::string_view what) {
    if (IsPlausible(amount)) return amount;
    engine::log::warn("{} of {} is not an amount the game can hold (0 to {}); using {}", what, amount, kMostMoney,
                      replacement);
    return replacement;
}

} // namespace Quirn::Common
