#pragma once
#include "engine/content/CopyContext.h"
#include "engine/content/ReadContext.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <functional>
#include <string>

namespace engine {

// One described field of a component or record, type-erased: the object pointer is the described type.
class FieldAccess {
public:
    using Reader = std::function<bool(void* object, const JsonValue& json, ReadContext& context)>;
    using Writer = std::function<void(const void* object, JsonWriter& out)>;
    using Copier = std::function<void(const void* from, void* to, CopyContext& context)>;
    // Turns a pointer to a derived object into one to the base that declared the field.
    using ToBase = void* (*)(void*);

    FieldAccess(std::string name, Reader reader, Writer writer, Copier copier);

    const std::string& name() const { return name_; }
    bool read(void* object, const JsonValue& json, ReadContext& context) const { return reader_(object, json, context); }
    void write(const void* object, JsonWriter& out) const { writer_(object, out); }
    void copy(const void* from, void* to, CopyContext& context) const { copier_(from, to, context); }

    // The same field as seen from a type derived from the one that declared it.
    FieldAccess rebased(ToBase toBase) const;

private:
    std::string name_;
    Reader reader_;
    Writer writer_;
    Copier copier_;
};

} // namespace engine
