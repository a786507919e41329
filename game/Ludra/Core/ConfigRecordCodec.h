#pragma once
// How the feature's configuration records are read: strictly, through their descriptions, as an
// inline object or as "@path" of a document of their own (so shared parts, such as the opponents'
// names or the difficulty table, are written once), and then checked by the record's own
//   bool Check(engine::ErrorContext&) const;
// which names the field and the document it came from when a value is out of its range.
#include "engine/content/Fields.h"
#include "engine/content/Records.h"

#include <string>

namespace Ludra::Core {

template <class T> struct ConfigRecordCodec {
    // Documents that include each other stop here instead of recursing for ever.
    static constexpr int kMaximumIncludeDepth = 8;

    static bool read(const engine::JsonValue& json, T& out, engine::ReadContext& context) {
        if (json.isString() && json.asString().starts_with('@')) {
            return readIncluded(json.asString(), out, context);
        }
        return engine::descriptionOf<T>().readObject(&out, json, context) && out.Check(context.errors);
    }

    static void write(engine::JsonWriter& out, const T& value) { engine::descriptionOf<T>().writeObject(&value, out); }

private:
    static bool readIncluded(const std::string& path, T& out, engine::ReadContext& context) {
        static int depth = 0;
        if (depth >= kMaximumIncludeDepth) {
            return context.errors.fail("'" + path + "': documents include each other too deeply");
        }
        std::string shown;
        std::string why;
        const auto json = engine::RecordFile::read(path, shown, &why);
        if (!json) {
            return context.errors.fail("'" + path + "': " + why);
        }
        engine::ErrorContext included(context.errors.mode(), shown);
        engine::ReadContext includedContext{included, context.references};
        struct Nesting {
            int& depth;
            explicit Nesting(int& level) : depth(++level) {}
            ~Nesting() { --depth; }
        } nesting(depth);
        T value{};
        const bool read = ConfigRecordCodec::read(*json, value, includedContext) && !included.failed();
        if (!read) {
            return context.errors.fail("in " + included.message());
        }
        out = std::move(value);
        return true;
    }
};

} // namespace Ludra::Core

// Gives a configuration record type the codec above; write it after the type, in the global namespace.
#define LUDRA_CONFIG_RECORD(Type)                                                                 \
    template <> struct engine::ValueCodec<Type> : Ludra::Core::ConfigRecordCodec<Type> {};        \
    static_assert(true, "")
