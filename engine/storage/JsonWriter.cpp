#include "engine/storage/JsonWriter.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace engine {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// Length of the valid UTF-8 sequence starting at text[at] (lead byte >= 0x80), or 0 when it is invalid
// (bad lead or continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t validSequenceLength(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0; // overlong
        if (lead == 0xED) secondMax = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90; // overlong
        if (lead == 0xF4) secondMax = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < secondMin || byte(at + 1) > secondMax) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

template <class Number> void appendNumber(std::string& text, Number number) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    text.append(buffer, result.ptr);
}

// The float's shortest text reads back as that float when parsed as a float, but the reader parses a
// double and narrows it, which rounds twice. Checking all 2^32 floats (to_chars → correctly rounded
// double → float) found exactly one magnitude where that differs: 7.038531e-26 (bits 0x15ae43fd, and its
// negative) lies so close to the midpoint between two floats that the double lands on the midpoint and
// then rounds to the even neighbour. Such a float is written with its exact double's shortest text.
bool floatTextMisreadAsDouble(float number) {
    return (std::bit_cast<std::uint32_t>(number) & 0x7fffffffu) == 0x15ae43fdu;
}

template <class Real> void appendReal(std::string& text, Real number) {
    if (!std::isfinite(number)) {
        text += "null";
        return;
    }
    if (number == 0 && std::signbit(number)) {
        text += "-0.0";
        return;
    }
    // Whole numbers below 100000 (grid coordinates, counts) come out of to_chars as plain integers anyway
    // (fixed wins ties, and 1e+05 is the first shorter scientific form); the integer path is several
    // times faster than the shortest-float search, and gives the same text.
    if (std::abs(number) < Real(100000) && number == std::trunc(number)) {
        appendNumber(text, static_cast<int>(number));
        return;
    }
    if constexpr (std::is_same_v<Real, float>) {
        if (floatTextMisreadAsDouble(number)) {
            appendNumber(text, static_cast<double>(number));
            return;
        }
    }
    // to_chars without a format gives the shortest text that reads back the same, in fixed notation when
    // that is not longer: a large double could then come out as a 22-digit integer, which no JSON reader
    // takes as a 64-bit number. From 1e18 on (integers below it fit in int64) the shortest scientific form
    // is used instead.
    if (std::abs(number) >= Real(1e18)) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
        text.append(buffer, result.ptr);
        return;
    }
    appendNumber(text, number);
}

} // namespace

std::string JsonWriter::write(const JsonValue& value) {
    JsonWriter writer;
    writer.value(value);
    return writer.take();
}

void JsonWriter::beforeValue() {
    if (scopes_.empty()) {
        if (rootWritten_) throw std::logic_error("JsonWriter: a second top-level value");
        rootWritten_ = true;
        return;
    }
    Scope& scope = scopes_.back();
    if (scope.isObject) {
        if (!scope.keyWritten) throw std::logic_error("JsonWriter: a value in an object needs a key first");
        scope.keyWritten = false;
        return;
    }
    if (scope.hasMembers) text_ += ',';
    scope.hasMembers = true;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    text_ += '{';
    scopes_.push_back({true});
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    text_ += '[';
    scopes_.push_back({false});
    return *this;
}

void JsonWriter::end(bool isObject) {
    if (scopes_.empty() || scopes_.back().isObject != isObject)
        throw std::logic_error(isObject ? "JsonWriter: endObject without an open object"
                                        : "JsonWriter: endArray without an open array");
    if (scopes_.back().keyWritten) throw std::logic_error("JsonWriter: a key without a value");
    scopes_.pop_back();
    text_ += isObject ? '}' : ']';
}

JsonWriter& JsonWriter::endObject() {
    end(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    end(false);
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (scopes_.empty() || !scopes_.back().isObject) throw std::logic_error("JsonWriter: a key outside an object");
    Scope& scope = scopes_.back();
    if (scope.keyWritten) throw std::logic_error("JsonWriter: two keys in a row");
    if (scope.hasMembers) text_ += ',';
    scope.hasMembers = true;
    scope.keyWritten = true;
    writeString(name);
    text_ += ':';
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue();
    text_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    beforeValue();
    appendNumber(text_, number);
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t number) {
    beforeValue();
    appendNumber(text_, number);
    return *this;
}

JsonWriter& JsonWriter::value(float number) {
    beforeValue();
    appendReal(text_, number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    beforeValue();
    appendReal(text_, number);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    beforeValue();
    writeString(text);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::value(const JsonValue& tree) {
    switch (tree.type()) {
    case JsonValue::Type::Null: return null();
    case JsonValue::Type::Bool: return value(tree.asBool());
    case JsonValue::Type::Number:
        switch (tree.numberKind()) {
        case JsonValue::NumberKind::Integer: return value(tree.asInt64());
        case JsonValue::NumberKind::Float: return value(tree.asFloat());
        case JsonValue::NumberKind::Double: return value(tree.asDouble());
        }
        return *this;
    case JsonValue::Type::String: return value(std::string_view(tree.asString()));
    case JsonValue::Type::Array:
        beginArray();
        for (const JsonValue& element : tree.asArray()) value(element);
        return endArray();
    case JsonValue::Type::Object:
        beginObject();
        for (const JsonValue::Member& member : tree.asObject()) {
            key(member.first);
            value(member.second);
        }
        return endObject();
    }
    return *this;
}

void JsonWriter::writeString(std::string_view text) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    text_ += '"';
    std::size_t runStart = 0; // bytes copied as they are, in runs, for speed
    std::size_t at = 0;
    auto flush = [&] { text_.append(text.data() + runStart, at - runStart); };
    while (at < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
            ++at;
            continue;
        }
        if (byte >= 0x80) {
            std::size_t length = validSequenceLength(text, at);
            if (length > 0) {
                at += length;
                continue;
            }
            flush();
            text_ += replacementCharacter;
            runStart = ++at;
            continue;
        }
        flush();
        switch (byte) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\n': text_ += "\\n"; break;
        case '\r': text_ += "\\r"; break;
        case '\t': text_ += "\\t"; break;
        case '\b': text_ += "\\b"; break;
        case '\f': text_ += "\\f"; break;
        default:
            text_ += "\\u00";
            text_ += hexDigits[byte >> 4];
            text_ += hexDigits[byte & 0xF];
        }
        runStart = ++at;
    }
    flush();
    text_ += '"';
}

std::string JsonWriter::take() {
    std::string text = std::move(text_);
    text_.clear();
    scopes_.clear();
    rootWritten_ = false;
    return text;
}

} // namespace engine
