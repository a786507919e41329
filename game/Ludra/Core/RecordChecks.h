#pragma once
// Range checks for configuration records: a value outside its range fails the read with a message
// that names the field, like any other content error.
#include "engine/content/ErrorContext.h"

#include <fmt/format.h>

#include <string_view>

namespace Ludra::Core {

class RecordChecks {
public:
    // NaN and infinities are outside every range.
    template <class N> static bool InRange(engine::ErrorContext& errors, std::string_view field, N value, N min, N max) {
        if (value >= min && value <= max) {
            return true;
        }
        return Fail(errors, field, fmt::format("{} is outside its range {} to {}", value, min, max));
    }

    static bool Fail(engine::ErrorContext& errors, std::string_view field, std::string_view reason) {
        const auto scope = errors.field(field);
        return errors.fail(reason);
    }
};

} // namespace Ludra::Core
