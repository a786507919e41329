/*
 * Turns the string, array and object forms of a colour into four float channels and writes them
 * back in the keyed form. The reader chooses its branch by the kind of JSON value and assigns the
 * colour only after the whole value has parsed, so a failed read leaves the target unchanged.
 */
#include "engine/content/ValueCodec.h"

#include <charconv>

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kColorKeys{"r", "g", "b", "a"};

// "#rrggbb" or "#rrggbbaa".
bool parseHexColor(std::string_view text, Color& out) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    // Two digits are taken per step. "#ff8000" has 7 characters, so i runs from 0 to 2 and gives
    // 1, 128/255 and 0, while alpha keeps the 1 set above.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + 2 * i;
        // The end check rejects a pair such as "1g", where from_chars succeeds after one digit.
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

bool ValueCodec<Color>::read(const JsonValue& json, Color& out, ReadContext& context) {
    float channels[4] = {out.r, out.g, out.b, out.a};
    if (json.isString()) {
        if (!parseHexColor(json.asString(), out))
            return context.errors.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '" + json.asString() + "'");
        return true;
    }
    if (json.isArray()) {
        if (json.size() != 3 && json.size() != 4)
            return context.errors.fail("expected a colour [r, g, b] or [r, g, b, a], got " + std::to_string(json.size()) + " numbers");
        // Three numbers mean opaque, whatever alpha the colour had; the object form below keeps a
        // missing channel instead.
        channels[3] = 1.0f;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const auto scope = context.errors.index(i);
            if (!readValue(json.asArray()[i], channels[i], context)) return false;
        }
    } else if (json.isObject()) {
        if (!detail::readKeyed(json, channels, kColorKeys, context)) return false;
    } else {
        return detail::expected(context, "a colour", json);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void ValueCodec<Color>::write(JsonWriter& out, const Color& value) {
    const float channels[4] = {value.r, value.g, value.b, value.a};
    detail::writeKeyed(out, channels, kColorKeys);
}

} // namespace engine
