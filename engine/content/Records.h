#pragma once
// Plain records (and lists of them) through the same descriptions as components: the JSON codec.
// Writing: compact, keys in declaration order, floats in the shortest text that reads back bit-exact.
// Reading: missing keys keep their defaults; unknown keys fail in ReadMode::Strict (configuration
// documents) and are ignored in ReadMode::Lenient (saved data).
#include "engine/content/ErrorContext.h"
#include "engine/content/Fields.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads JSON text files from content/ for loadRecord.
class RecordFile {
public:
    // "config/boats.json" or "@config/boats.json"; nullopt (with *error) when missing or malformed.
    static std::optional<JsonValue> read(std::string_view contentPath, std::string& shownName, std::string* error);
};

template <class T> bool readRecord(const JsonValue& json, T& out, ErrorContext& errors) {
    ReadContext context{errors, nullptr};
    return readValue(json, out, context) && !errors.failed();
}

// Text to record. Empty text gives nullopt with no error (no document); malformed text an error.
template <class T> std::optional<T> readRecordJson(std::string_view text, ErrorContext& errors) {
    std::string syntaxError;
    std::optional<JsonValue> json = JsonReader::parse(text, &syntaxError);
    if (!json) {
        if (!syntaxError.empty()) errors.fail("not valid JSON: " + syntaxError);
        return std::nullopt;
    }
    T value{};
    if (!readRecord(*json, value, errors)) return std::nullopt;
    return value;
}

template <class T> void writeRecord(JsonWriter& out, const T& value) { writeValue(out, value); }

template <class T> std::string writeRecordJson(const T& value) {
    JsonWriter out;
    writeValue(out, value);
    return out.take();
}

// A configuration document under content/, read strictly. On failure: nullopt and *error holds the one
// message naming the file and field (an asset loader throws it as a ContentError).
template <class T> std::optional<T> loadRecord(std::string_view contentPath, std::string* error) {
    std::string shown;
    std::string why;
    std::optional<JsonValue> json = RecordFile::read(contentPath, shown, &why);
    if (!json) {
        if (error) *error = shown + ": " + why;
        return std::nullopt;
    }
    ErrorContext errors(ReadMode::Strict, shown);
    T value{};
    if (!readRecord(*json, value, errors)) {
        if (error) *error = errors.message();
        return std::nullopt;
    }
    return value;
}

// The same, logging the message as an error.
template <class T> std::optional<T> loadRecord(std::string_view contentPath) {
    std::string error;
    std::optional<T> value = loadRecord<T>(contentPath, &error);
    if (!value) log::error("{}", error);
    return value;
}

} // namespace engine
