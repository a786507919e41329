#pragma once
// Parses JSON text into a JsonValue (simdjson underneath; it stays inside JsonReader.cpp).
#include "engine/storage/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonReader {
public:
    // The document's value (any JSON value, an object or not).
    // Empty or whitespace-only text: nullopt and an empty *error ("empty text → no object", not a fault).
    // Malformed text: nullopt and *error = "line L, column C (byte B): reason".
    // A leading UTF-8 byte-order mark is skipped. Numbers: integers that fit in int64 become Integer,
    // every other number Double; an integer beyond uint64 or a number beyond double's range is an error.
    // Nesting deeper than 1024 levels is an error (so hostile text cannot exhaust the stack).
    static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);
};

} // namespace engine
