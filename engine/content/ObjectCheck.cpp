/*
 * Evaluates a type-erased rule, reporting a broken one at its field.
 */
#include "engine/content/ObjectCheck.h"

namespace engine {

ObjectCheck::ObjectCheck(std::string field, std::string reason, Rule rule)
    : field_(std::move(field)), reason_(std::move(reason)), rule_(std::move(rule)) {}

bool ObjectCheck::check(const void* object, ErrorContext& errors) const {
    if (rule_(object)) return true;
    // Named so the field stays on the location path until fail() has run.
    const auto scope = errors.field(field_);
    return errors.fail(reason_);
}

ObjectCheck ObjectCheck::rebased(ToBase toBase) const {
    return ObjectCheck(field_, reason_, [rule = rule_, toBase](const void* object) {
        // toBase takes a mutable pointer; the rule still receives it as const.
        return rule(toBase(const_cast<void*>(object)));
    });
}

} // namespace engine
