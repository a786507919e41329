/*
 * Parsing copies the text into a padded per-thread buffer, lets simdjson build its own tree from
 * it, and then walks that tree recursively into a JsonValue. When simdjson refuses the text, a
 * second pass over the same bytes finds where it stops being JSON, and that offset becomes a line
 * and column in the message. The simdjson tree lives in the thread's parser, which the next parse
 * on that thread reuses, so everything is copied into the result before returning.
 */
#include "engine/storage/JsonReader.h"

#include <simdjson.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t maximumDepth = 1024; // simdjson's default; the error locator uses the same bound

// Exactly the four characters the JSON grammar allows between tokens; std::isspace would also
// accept a form feed or vertical tab.
bool isJsonWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Builds the tree in place (no temporary per node): most of a big document's parse time is spent here.
void convertInto(simdjson::dom::element element, JsonValue& target) {
    using simdjson::dom::element_type;
    // The switch has already established the type, so each value_unsafe() below can skip the
    // check.
    switch (element.type()) {
    case element_type::ARRAY: {
        simdjson::dom::array elements = element.get_array().value_unsafe();
        JsonValue::Array& out = target.editArray();
        out.reserve(elements.size());
        // Each child is appended as null and filled before its next sibling is appended, so a
        // reallocation of `out` cannot invalidate a reference still in use.
        for (simdjson::dom::element child : elements) convertInto(child, out.emplace_back());
        return;
    }
    case element_type::OBJECT: {
        simdjson::dom::object members = element.get_object().value_unsafe();
        JsonValue::Object& out = target.editObject();
        out.reserve(members.size());
        // Members are appended without looking for an earlier one of the same name, which keeps
        // document order and repeated keys and avoids a search per member.
        for (simdjson::dom::key_value_pair member : members)
            convertInto(member.value, out.emplace_back(std::piecewise_construct, std::forward_as_tuple(member.key),
                                                       std::forward_as_tuple()).second);
        return;
    }
    case element_type::INT64: target = JsonValue(element.get_int64().value_unsafe()); return;
    // simdjson reports this type for integers above int64's maximum, so the JsonValue constructor
    // turns them into a Double: 9223372036854775808 becomes 9223372036854775808.0.
    case element_type::UINT64: target = JsonValue(element.get_uint64().value_unsafe()); return;
    case element_type::DOUBLE: target = JsonValue(element.get_double().value_unsafe()); return;
    case element_type::STRING: target = JsonValue(element.get_string().value_unsafe()); return;
    case element_type::BOOL: target = JsonValue(element.get_bool().value_unsafe()); return;
    case element_type::NULL_VALUE: target = JsonValue(); return;
    }
}

// simdjson says what is wrong but not where. Only when it has refused a text, this strict little
// recursive-descent checker walks the text again to find the byte where it stops being JSON.
class ErrorLocator {
public:
    explicit ErrorLocator(std::string_view text) : text_(text) {}

    // Offset of the first byte that is not valid JSON; npos when the checker finds no fault.
    std::size_t locate() {
        // The checking methods share the cursor at_: success leaves it just past what was
        // accepted, failure leaves it on the offending byte. Text that ends too early gives the
        // text's size, so "[1," yields 3; content after a complete value is also a fault, so "{}
        // x" yields 3.
        skipWhitespace();
        if (!value(0)) return at_;
        skipWhitespace();
        return at_ < text_.size() ? at_ : std::string_view::npos;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    // Needs !atEnd(), since there is no bounds check here. The cast keeps bytes from 0x80 up
    // positive for the range comparisons.
    unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }
    void skipWhitespace() {
        while (!atEnd() && isJsonWhitespace(text_[at_])) ++at_;
    }
    bool literal(std::string_view word) {
        for (char expected : word) {
            if (atEnd() || text_[at_] != expected) return false;
            ++at_;
        }
        return true;
    }

    // Expects whitespace to be skipped already. A byte that starts no value falls through to
    // number(), which refuses it without moving the cursor.
    bool value(std::size_t depth) {
        if (atEnd()) return false;
        switch (peek()) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return string();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return number();
        }
    }

    bool object(std::size_t depth) {
        // The outermost container has depth 1. The test comes before the bracket is consumed, so
        // the reported offset is that of the first bracket beyond the limit.
        if (depth > maximumDepth) return false;
        ++at_; // '{'
        skipWhitespace();
        // An empty object is accepted here and not inside the loop, where a key must follow each
        // comma: {"a":1,} fails at offset 7, the closing brace.
        if (!atEnd() && peek() == '}') return ++at_, true;
        for (;;) {
            skipWhitespace();
            if (atEnd() || peek() != '"' || !string()) return false;
            skipWhitespace();
            if (atEnd() || peek() != ':') return false;
            ++at_;
            skipWhitespace();
            if (!value(depth)) return false;
            skipWhitespace();
            if (atEnd()) return false;
            if (peek() == '}') return ++at_, true;
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool array(std::size_t depth) {
        if (depth > maximumDepth) return false;
        ++at_; // '['
        skipWhitespace();
        // As with objects, a closing bracket straight after a comma is refused: [1,] fails at
        // offset 3.
        if (!atEnd() && peek() == ']') return ++at_, true;
        for (;;) {
            skipWhitespace();
            if (!value(depth)) return false;
            skipWhitespace();
            if (atEnd()) return false;
            if (peek() == ']') return ++at_, true;
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool hexDigits(unsigned& codeUnit) {
        codeUnit = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            if (atEnd()) return false;
            unsigned char c = peek();
            unsigned digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return false;
            // Accumulates from the most significant digit: D83D goes 13, 216, 3459, 55357.
            codeUnit = codeUnit * 16 + digit;
        }
        return true;
    }

    bool escape() {
        ++at_; // '\'
        if (atEnd()) return false;
        unsigned char c = peek();
        if (c != 'u') {
            if (c != '"' && c != '\\' && c != '/' && c != 'b' && c != 'f' && c != 'n' && c != 'r' && c != 't')
                return false;
            ++at_;
            return true;
        }
        // The cursor is on the 'u', so this is the backslash. Surrogate faults are reported there
        // because each digit may be valid by itself and the fault lies in the escape as a whole.
        std::size_t start = at_ - 1;
        ++at_;
        unsigned unit;
        if (!hexDigits(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return at_ = start, false; // a low surrogate alone
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        // A high surrogate must be followed by an escaped low one.
        unsigned low;
        if (!literal("\\u") || !hexDigits(low) || low < 0xDC00 || low > 0xDFFF) return at_ = start, false;
        return true;
    }

    bool utf8Sequence() {
        unsigned char lead = peek();
        std::size_t length;
        // Narrower bounds on the second byte rule out what the lead byte alone cannot: overlong
        // forms (E0 80 80), encoded surrogates (ED A0 80 is U+D800) and code points above U+10FFFF
        // (F4 90 80 80).
        unsigned char secondMin = 0x80, secondMax = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) secondMin = 0xA0;
            if (lead == 0xED) secondMax = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) secondMin = 0x90;
            if (lead == 0xF4) secondMax = 0x8F;
        } else return false;
        // Must precede the byte() reads, which would otherwise run past the end. The cursor moves
        // only after the whole sequence has passed, so a fault points at the lead byte.
        if (at_ + length > text_.size()) return false;
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[at_ + i]); };
        if (byte(1) < secondMin || byte(1) > secondMax) return false;
        for (std::size_t i = 2; i < length; ++i)
            if ((byte(i) & 0xC0) != 0x80) return false;
        at_ += length;
        return true;
    }

    bool string() {
        ++at_; // '"'
        for (;;) {
            if (atEnd()) return false;
            unsigned char c = peek();
            if (c == '"') return ++at_, true;
            // Control characters must be escaped, so a raw line break inside a string is a fault
            // at that byte.
            if (c < 0x20) return false;
            if (c == '\\') {
                // escape() consumes the escaped character too, so \" does not end the string.
                if (!escape()) return false;
            } else if (c >= 0x80) {
                if (!utf8Sequence()) return false;
            } else {
                ++at_;
            }
        }
    }

    bool digits() {
        std::size_t start = at_;
        while (!atEnd() && peek() >= '0' && peek() <= '9') ++at_;
        return at_ > start;
    }

    bool number() {
        std::size_t start = at_;
        bool negative = !atEnd() && peek() == '-';
        if (negative) ++at_;
        if (atEnd()) return false;
        // A leading zero stands alone: for 01 this accepts the 0, and the caller then finds the 1
        // where it expects a comma, a bracket or the end.
        if (peek() == '0') ++at_;
        else if (!digits()) return false;
        bool integer = true;
        if (!atEnd() && peek() == '.') {
            ++at_;
            integer = false;
            if (!digits()) return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            integer = false;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
            if (!digits()) return false;
        }
        // The same range limits as simdjson: integers within int64 / uint64, reals within double.
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        bool inRange;
        if (integer && negative) {
            std::int64_t parsed;
            inRange = std::from_chars(first, last, parsed).ec == std::errc();
        } else if (integer) {
            // 18446744073709551615 still fits; one more is out of range.
            std::uint64_t parsed;
            inRange = std::from_chars(first, last, parsed).ec == std::errc();
        } else {
            double parsed;
            // from_chars reports underflow (which simdjson reads as 0) as out of range too; only overflow
            // is an error, recognised by a large decimal exponent.
            inRange = std::from_chars(first, last, parsed).ec == std::errc() || !overflows(first, last);
        }
        // The digits are well formed and the number as a whole is at fault, so the cursor returns
        // to its first character.
        if (!inRange) at_ = start;
        return inRange;
    }

    // Expects text that number() has matched and from_chars has found out of range, so the sign of
    // the decimal magnitude suffices to tell too large from too small. 1e400 gives 1 + 400 = 401,
    // an overflow; 0.001e-400 gives -2 - 400 = -402, an underflow.
    static bool overflows(const char* first, const char* last) {
        if (*first == '-') ++first;
        long long magnitude = 0; // digits before the point, not counting leading zeros
        bool seenNonZero = false;
        const char* cursor = first;
        for (; cursor < last && *cursor >= '0' && *cursor <= '9'; ++cursor) {
            if (*cursor != '0') seenNonZero = true;
            if (seenNonZero) ++magnitude;
        }
        if (!seenNonZero && cursor < last && *cursor == '.') {
            for (++cursor; cursor < last && *cursor == '0'; ++cursor) --magnitude;
        }
        while (cursor < last && *cursor != 'e' && *cursor != 'E') ++cursor;
        long long exponent = 0;
        if (cursor < last) {
            ++cursor;
            bool negativeExponent = *cursor == '-';
            if (*cursor == '+' || *cursor == '-') ++cursor;
            // Stopping at 100000 keeps an exponent of arbitrarily many digits from overflowing;
            // the result is at most 999999.
            for (; cursor < last && exponent < 100000; ++cursor) exponent = exponent * 10 + (*cursor - '0');
            if (negativeExponent) exponent = -exponent;
        }
        return magnitude + exponent > 0;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string describeError(std::string_view text, simdjson::error_code code) {
    std::string reason = simdjson::error_message(code);
    std::size_t offset = ErrorLocator(text).locate();
    // If the checker accepts what simdjson refused, the reason is given without a position.
    if (offset == std::string_view::npos) return reason;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) + " (byte " +
           std::to_string(offset) + "): " + reason;
}

} // namespace

std::optional<JsonValue> JsonReader::parse(std::string_view text, std::string* error) {
    // Cleared first, so that callers can tell empty text (nullopt, no message) from malformed
    // text.
    if (error) error->clear();
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Positions in error messages count from after the mark.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());

    std::size_t firstContent = 0;
    while (firstContent < text.size() && isJsonWhitespace(text[firstContent])) ++firstContent;
    if (firstContent == text.size()) return std::nullopt; // empty text: no value, and no fault

    // One parser and one padded input buffer per thread, kept between documents: simdjson reads a little
    // past the end of its input, so the text is copied into a buffer with SIMDJSON_PADDING spare bytes,
    // and fresh multi-megabyte buffers for every document would cost more in page faults than the parse.
    thread_local simdjson::dom::parser parser;
    thread_local std::vector<char> padded;
    // The buffer grows but never shrinks, so it keeps the size of the largest document this thread
    // has parsed.
    if (padded.size() < text.size() + simdjson::SIMDJSON_PADDING) padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    std::memcpy(padded.data(), text.data(), text.size());
    // Clears whatever an earlier, longer document left behind the text.
    std::memset(padded.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    // The false tells simdjson that the padding is already there, so it need not make its own
    // copy.
    simdjson::error_code code = parser.parse(padded.data(), text.size(), false).get(root);
    if (code != simdjson::SUCCESS) {
        if (error) *error = describeError(text, code);
        return std::nullopt;
    }
    JsonValue document;
    convertInto(root, document);
    return document;
}

} // namespace engine
