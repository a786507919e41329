#pragma once
#include "engine/content/CopyContext.h"
#include "engine/content/ReadContext.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

// A content-callable method of a component (or of GameObject) with at most one parameter, type-erased.
// An argument is held as a heap value of the parameter's plain type, so references inside it stay put.
class MethodAccess {
public:
    struct Parameter {
        std::type_index type;
        std::function<std::shared_ptr<void>(const JsonValue& json, ReadContext& context)> read; // null on failure
        std::function<void(JsonWriter& out, const void* argument)> write;
        std::function<std::shared_ptr<void>(const void* argument, CopyContext& context)> copy;
    };
    using Invoker = std::function<void(void* object, const void* argument)>;
    using ToBase = void* (*)(void*);

    MethodAccess(std::string name, std::optional<Parameter> parameter, Invoker invoker);

    const std::string& name() const { return name_; }
    bool hasParameter() const { return parameter_.has_value(); }
    // Meaningful when hasParameter().
    std::type_index parameterType() const { return parameter_ ? parameter_->type : std::type_index(typeid(void)); }

    std::shared_ptr<void> readArgument(const JsonValue& json, ReadContext& context) const;
    void writeArgument(JsonWriter& out, const void* argument) const;
    std::shared_ptr<void> copyArgument(const void* argument, CopyContext& context) const;

    // `argument` points at a value of the parameter's plain type (ignored for a method without one).
    void invoke(void* object, const void* argument) const { invoker_(object, argument); }

    MethodAccess rebased(ToBase toBase) const;

private:
    std::string name_;
    std::optional<Parameter> parameter_;
    Invoker invoker_;
};

} // namespace engine
