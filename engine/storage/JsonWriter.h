#pragma once
// Compact JSON text (no whitespace), written by hand so floats use their own shortest form.
#include "engine/storage/JsonValue.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Numbers: integers as integers; a float with std::to_chars' shortest form for float (so it reads back
// bit-exact after the reader's double → float narrowing), a double with the double's shortest form;
// -0 as "-0.0" (plain "-0" would read back as the integer 0); NaN and infinities, which JSON cannot
// hold, as null. Strings: quote, backslash and control characters escaped (\n \r \t \b \f by name, the
// rest as \u00XX); UTF-8 passed through, with invalid bytes replaced by U+FFFD so every text written
// here can be read again.
//
// The streaming form, for codecs:
//   JsonWriter out;
//   out.beginObject().key("x").value(1.5f).key("tags").beginArray().value("a").endArray().endObject();
//   std::string text = out.take();
// Misuse (a value in an object without a key, a second top-level value, mismatched ends) throws
// std::logic_error: it is a bug in the calling codec.
class JsonWriter {
public:
    static std::string write(const JsonValue& value);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(bool flag);
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(std::uint64_t number);
    // Every other integer type (int, unsigned, long long, size_t …), but not bool or char types.
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>)
    JsonWriter& value(Integer number) {
        if constexpr (std::signed_integral<Integer>) return value(static_cast<std::int64_t>(number));
        else return value(static_cast<std::uint64_t>(number));
    }
    JsonWriter& value(float number);
    JsonWriter& value(double number);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return text ? value(std::string_view(text)) : null(); } // not the bool overload
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(const JsonValue& tree);
    JsonWriter& null();

    // True once one whole top-level value has been written and every object and array is closed.
    bool complete() const { return rootWritten_ && scopes_.empty(); }
    // The text so far; the writer starts over, empty.
    std::string take();
    void reserve(std::size_t bytes) { text_.reserve(bytes); }

private:
    struct Scope {
        bool isObject;
        bool hasMembers = false;
        bool keyWritten = false; // objects: a key waits for its value
    };
    void beforeValue();
    void writeString(std::string_view text);
    void end(bool isObject);

    std::string text_;
    std::vector<Scope> scopes_;
    bool rootWritten_ = false;
};

} // namespace engine
