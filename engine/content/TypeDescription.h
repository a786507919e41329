#pragma once
// What a component or record type shows to content: its fields in declaration order (a base's
// first), its content-callable methods and the rules its fields keep together. One description
// serves documents, copies and dumps.
#include "engine/content/FieldAccess.h"
#include "engine/content/MethodAccess.h"
#include "engine/content/ObjectCheck.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class TypeDescription {
public:
    explicit TypeDescription(std::type_index type) : type_(type) {}

    // A later field or method with the same name replaces the earlier one in its place.
    void addField(FieldAccess field);
    void addMethod(MethodAccess method);
    void addCheck(ObjectCheck check);

    std::type_index type() const { return type_; }
    const std::vector<FieldAccess>& fields() const { return fields_; }
    const std::vector<MethodAccess>& methods() const { return methods_; }
    const std::vector<ObjectCheck>& checks() const { return checks_; }
    const FieldAccess* findField(std::string_view name) const;
    const MethodAccess* findMethod(std::string_view name) const;

    // Reads a JSON object's members into the fields; missing keys keep the current values.
    // Unknown keys fail in strict mode and are skipped in lenient mode. The checks run last.
    bool readObject(void* object, const JsonValue& json, ReadContext& context) const;
    // The first broken check fails with its reason at its field.
    bool checkObject(const void* object, ErrorContext& errors) const;
    // Writes every field as "name": value into an object the caller has begun.
    void writeFields(const void* object, JsonWriter& out) const;
    void writeObject(const void* object, JsonWriter& out) const;
    void copyFields(const void* from, void* to, CopyContext& context) const;

private:
    std::type_index type_;
    std::vector<FieldAccess> fields_;
    std::vector<MethodAccess> methods_;
    std::vector<ObjectCheck> checks_;
};

} // namespace engine
