/*
 * Holds the callables that read, write and copy one field, and can wrap them for use on a derived
 * type.
 */
#include "engine/content/FieldAccess.h"

namespace engine {

FieldAccess::FieldAccess(std::string name, Reader reader, Writer writer, Copier copier)
    : name_(std::move(name)), reader_(std::move(reader)), writer_(std::move(writer)), copier_(std::move(copier)) {}

// Each new callable converts the object pointer with toBase before calling the original, so
// rebasing again adds another conversion step.
FieldAccess FieldAccess::rebased(ToBase toBase) const {
    // ToBase takes a non-const pointer; the cast only adjusts the address, and the result becomes
    // const again when passed on.
    const auto base = [toBase](const void* object) { return toBase(const_cast<void*>(object)); };
    return FieldAccess(
        name_,
        [reader = reader_, toBase](void* object, const JsonValue& json, ReadContext& context) {
            return reader(toBase(object), json, context);
        },
        [writer = writer_, base](const void* object, JsonWriter& out) { writer(base(object), out); },
        [copier = copier_, base, toBase](const void* from, void* to, CopyContext& context) {
            copier(base(from), toBase(to), context);
        });
}

} // namespace engine
