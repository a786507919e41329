/*
 * Reads, checks, writes and copies objects of a described type through one ordered list of field
 * accessors. The object travels as an untyped pointer, so the caller must pair it with the
 * description of its own type. Reading is led by the JSON keys, each looked up by name, and ends
 * with the checks; writing and copying walk the field list instead.
 */
#include "engine/content/TypeDescription.h"

#include <algorithm>

namespace engine {

void TypeDescription::addField(FieldAccess field) {
    const auto same = std::find_if(fields_.begin(), fields_.end(), [&](const FieldAccess& each) { return each.name() == field.name(); });
    if (same != fields_.end()) *same = std::move(field);
    else fields_.push_back(std::move(field));
}

void TypeDescription::addMethod(MethodAccess method) {
    const auto same = std::find_if(methods_.begin(), methods_.end(), [&](const MethodAccess& each) { return each.name() == method.name(); });
    if (same != methods_.end()) *same = std::move(method);
    else methods_.push_back(std::move(method));
}

void TypeDescription::addCheck(ObjectCheck check) { checks_.push_back(std::move(check)); }

// The result points into the vector, so a later addField may leave it dangling.
const FieldAccess* TypeDescription::findField(std::string_view name) const {
    const auto found = std::find_if(fields_.begin(), fields_.end(), [&](const FieldAccess& each) { return each.name() == name; });
    return found == fields_.end() ? nullptr : &*found;
}

const MethodAccess* TypeDescription::findMethod(std::string_view name) const {
    const auto found = std::find_if(methods_.begin(), methods_.end(), [&](const MethodAccess& each) { return each.name() == name; });
    return found == methods_.end() ? nullptr : &*found;
}

bool TypeDescription::readObject(void* object, const JsonValue& json, ReadContext& context) const {
    if (!json.isObject()) return context.errors.fail("expected an object");
    // The JSON object's order decides the order of reads, not the declaration order. A failure
    // returns at once, and fields read before it keep their new values.
    for (const auto& [key, value] : json.asObject()) {
        const FieldAccess* field = findField(key);
        if (!field) {
            if (context.errors.strict()) return context.errors.fail("unknown field '" + key + "'");
            continue;
        }
        // Held in a named local so that it lasts through the read below and errors raised there
        // carry this key.
        const auto scope = context.errors.field(key);
        if (!field->read(object, value, context)) return false;
    }
    // Runs on the merged object, so a rule is tested even when the document mentions none of its
    // fields.
    return checkObject(object, context.errors);
}

bool TypeDescription::checkObject(const void* object, ErrorContext& errors) const {
    for (const ObjectCheck& check : checks_)
        if (!check.check(object, errors)) return false;
    return true;
}

void TypeDescription::writeFields(const void* object, JsonWriter& out) const {
    for (const FieldAccess& field : fields_) {
        out.key(field.name());
        field.write(object, out);
    }
}

void TypeDescription::writeObject(const void* object, JsonWriter& out) const {
    out.beginObject();
    writeFields(object, out);
    out.endObject();
}

void TypeDescription::copyFields(const void* from, void* to, CopyContext& context) const {
    for (const FieldAccess& field : fields_) field.copy(from, to, context);
}

} // namespace engine
