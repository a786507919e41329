#pragma once
// A rule over several fields of one described object (a minimum that must not pass its maximum),
// checked once every field of a document, record or template instance has been read. A broken rule
// fails the read with `reason`, at `field`:
//   f.check("maxMoney", "must not be below minMoney", [](const Boat& b) { return b.maxMoney >= b.minMoney; });
#include "engine/content/ErrorContext.h"

#include <functional>
#include <string>

namespace engine {

class ObjectCheck {
public:
    // The object pointer is the described type.
    using Rule = std::function<bool(const void* object)>;
    using ToBase = void* (*)(void*);

    ObjectCheck(std::string field, std::string reason, Rule rule);

    const std::string& field() const { return field_; }
    // False (with the error recorded) when the rule is broken.
    bool check(const void* object, ErrorContext& errors) const;
    // The same check as seen from a type derived from the one that declared it.
    ObjectCheck rebased(ToBase toBase) const;

private:
    std::string field_;
    std::string reason_;
    Rule rule_;
};

} // namespace engine
