#pragma once
#include "engine/core/Component.h"

#include <locale>
#include <string>

namespace Quirn::Common {

// Short money texts ("1.5K", "2M", "3B", "999") in the current locale's separators.
class Utils : public engine::Component {
public:
    static std::string FormatNumber(float num);

    // The locale used for separators: by default UserLocale().
    static void SetLocale(const std::locale& locale);
    static const std::locale& CurrentLocale();
    // The environment's locale, or an English one when that groups no thousands (C, POSIX, C.UTF-8)
    // or is unknown.
    static std::locale UserLocale();

    // "0.#": at most one decimal, rounded half away from zero, no trailing ".0".
    static std::string FormatOneDecimal(double value);
    // "#,0": a whole number with grouped thousands.
    static std::string FormatGrouped(double value);
};

} // namespace Quirn::Common
