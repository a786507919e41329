/*
 * Carries a method call through type-erased functions: a stored parameter reads, writes and copies
 * the argument, and the invoker makes the call. Without a parameter, arguments become null.
 */
#include "engine/content/MethodAccess.h"

namespace engine {

MethodAccess::MethodAccess(std::string name, std::optional<Parameter> parameter, Invoker invoker)
    : name_(std::move(name)), parameter_(std::move(parameter)), invoker_(std::move(invoker)) {}

std::shared_ptr<void> MethodAccess::readArgument(const JsonValue& json, ReadContext& context) const {
    if (!parameter_) return nullptr;
    return parameter_->read(json, context);
}

void MethodAccess::writeArgument(JsonWriter& out, const void* argument) const {
    if (!parameter_ || !argument) {
        out.null();
        return;
    }
    parameter_->write(out, argument);
}

std::shared_ptr<void> MethodAccess::copyArgument(const void* argument, CopyContext& context) const {
    if (!parameter_ || !argument) return nullptr;
    return parameter_->copy(argument, context);
}

// The new invoker holds its own copy of the old one, so it does not depend on this object's
// lifetime. Only the object pointer is converted; the argument passes through unchanged.
MethodAccess MethodAccess::rebased(ToBase toBase) const {
    return MethodAccess(name_, parameter_, [invoker = invoker_, toBase](void* object, const void* argument) {
        invoker(toBase(object), argument);
    });
}

} // namespace engine
