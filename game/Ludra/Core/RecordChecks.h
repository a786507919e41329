#pragma once
// Checks of configuration records that go beyond one field's range: a failure names the field, like
// any other content error.
#include "engine/content/ErrorContext.h"

#include <string_view>

namespace Ludra::Core {

class RecordChecks {
public:
    static bool Fail(engine::ErrorContext& errors, std::string_view field, std::string_view reason) {
        const auto scope = errors.field(field);
        return errors.fail(reason);
    }
};

} // namespace Ludra::Core
