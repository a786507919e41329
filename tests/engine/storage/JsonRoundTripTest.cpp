// Numbers through JsonWriter → JsonReader: floats and doubles must come back bit for bit.
#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using engine::JsonReader;
using engine::JsonValue;
using engine::JsonWriter;

namespace {

using test_support::bitsOf;

// Uses EXPECT because ASSERT macros need a function returning void. On a failed parse it returns
// NaN, which matches no finite value, so the caller's bit comparison fails as well instead of
// passing by chance.
float floatFromText(const std::string& text) {
    std::string error;
    std::optional<JsonValue> parsed = JsonReader::parse(text, &error);
    EXPECT_TRUE(parsed.has_value()) << text << ": " << error;
    return parsed ? parsed->asFloat() : std::numeric_limits<float>::quiet_NaN();
}

// Values picked for where shortest text or rounding goes wrong: both zeros, the edges of the
// subnormal and normal ranges, integers around 2^23 and 2^24 where the spacing between floats
// changes, and direct neighbours of 0.1, 1, 0 and FLT_MAX. The two bit_cast entries lie one step
// either side of the double-rounding value, 0x15ae43fd.
std::vector<float> awkwardFloats() {
    std::vector<float> values = {
        0.0f, -0.0f, 0.1f, -0.1f, 0.2f, 0.3f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, -1.0f, 0.5f, 1.5f,
        1e-45f,                                   // the smallest subnormal
        -1e-45f, 1.1754942e-38f,                  // the largest subnormal
        FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX, FLT_EPSILON, 1.0f + FLT_EPSILON, 1.0f - FLT_EPSILON / 2,
        16777216.0f, 16777217.0f,                 // 2^24 and the next integer, which rounds to 2^24
        16777218.0f, 16777220.0f, 33554434.0f, 8388607.5f, 8388608.5f, 123456789.0f, 4294967296.0f,
        9.2233720e18f, 1e10f, 1e20f, 1e30f, 1e38f, 3.4028235e38f, 1e-10f, 1e-30f, 1e-38f, 1e-40f,
        7.038531e-26f, -7.038531e-26f,            // the one float whose text double-rounds (see JsonWriter.cpp)
        std::bit_cast<float>(0x15ae43fcu), std::bit_cast<float>(0x15ae43feu),
        24000.0f, 5000.0f, 0.31897223f, -33.895336f, 3.14159265f, 2.71828182f, 100.0f, 0.01f, 0.001f,
        std::nextafter(0.1f, 1.0f), std::nextafter(0.1f, 0.0f), std::nextafter(1.0f, 2.0f),
        std::nextafter(FLT_MAX, 0.0f), std::nextafter(0.0f, 1.0f),
    };
    return values;
}

} // namespace

TEST(JsonRoundTrip, AwkwardFloatsReadBackBitExact) {
    // Bits are compared, not values, since == calls 0.0 and -0.0 equal and would hide a lost sign.
    for (float value : awkwardFloats()) {
        JsonWriter writer;
        writer.value(value);
        std::string text = writer.take();
        EXPECT_EQ(bitsOf(floatFromText(text)), bitsOf(value)) << text;
        // The same through the tree.
        std::string viaTree = JsonWriter::write(JsonValue(value));
        // Streaming a float and writing it from a tree must give the same text, so the read-back
        // check above holds for both routes.
        EXPECT_EQ(viaTree, text);
    }
}

TEST(JsonRoundTrip, FloatsUseTheFloatsShortestForm) {
    // The float keeps its own kind inside JsonValue. That is what lets 0.1f print as 0.1, while
    // the same number widened to double needs 17 digits to be told from its double neighbours.
    auto text = [](float value) { return JsonWriter::write(JsonValue(value)); };
    EXPECT_EQ(text(0.1f), "0.1");
    EXPECT_EQ(text(-33.895336f), "-33.895336");
    EXPECT_EQ(text(1.0f), "1");
    // Negative zero keeps a fraction: a bare -0 taken as an integer would come back as plain 0 and
    // lose its sign bit.
    EXPECT_EQ(text(-0.0f), "-0.0");
    EXPECT_EQ(text(1e-45f), "1e-45");
    EXPECT_EQ(text(FLT_MAX), "3.4028235e+38");
    EXPECT_EQ(JsonWriter::write(JsonValue(0.1)), "0.1");
    EXPECT_EQ(JsonWriter::write(JsonValue(static_cast<double>(0.1f))), "0.10000000149011612");
}

TEST(JsonRoundTrip, RandomFloatBitPatternsReadBackBitExact) {
    // The fixed seed makes the sequence the same on each run, so a failure can be reproduced.
    std::mt19937 random(20261222);
    std::vector<float> values;
    while (values.size() < 100000) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Patterns with all exponent bits set are infinities or NaNs, which JSON cannot hold. They
        // are dropped and the loop draws again until 100000 finite values are kept.
        if (std::isfinite(value)) values.push_back(value);
    }
    JsonWriter writer;
    writer.beginObject().key("values").beginArray();
    for (float value : values) writer.value(value);
    writer.endArray().endObject();
    std::string text = writer.take();

    std::string error;
    std::optional<JsonValue> parsed = JsonReader::parse(text, &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    const JsonValue* array = parsed->find("values");
    ASSERT_NE(array, nullptr);
    // Stops here on a length mismatch, because the loop below indexes both sequences with the same
    // i.
    ASSERT_EQ(array->size(), values.size());
    // The condition in the loop counts every mismatch but reports just the first five, so a
    // systematic error does not flood the output.
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (bitsOf(array->asArray()[i].asFloat()) != bitsOf(values[i]) && ++mismatches <= 5)
            ADD_FAILURE() << "float bits " << std::hex << bitsOf(values[i]) << " came back as "
                          << bitsOf(array->asArray()[i].asFloat());
    EXPECT_EQ(mismatches, 0);
}

TEST(JsonRoundTrip, RandomDoubleBitPatternsReadBackBitExact) {
    std::mt19937_64 random(42);
    // The tree and the plain vector are filled in step, so element i of the parsed array belongs
    // to values[i]. The three pushes after the loop add extremes that random patterns would hardly
    // ever hit.
    JsonValue array = JsonValue::array();
    std::vector<double> values;
    while (values.size() < 100000) {
        double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (!std::isfinite(value)) continue;
        values.push_back(value);
        array.push(value);
    }
    values.push_back(std::numeric_limits<double>::denorm_min());
    array.push(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::max());
    array.push(std::numeric_limits<double>::max());
    values.push_back(-0.0);
    array.push(-0.0);

    std::optional<JsonValue> parsed = JsonReader::parse(JsonWriter::write(array));
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->size(), values.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (bitsOf(parsed->asArray()[i].asDouble()) != bitsOf(values[i])) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST(JsonRoundTrip, IntegersStayExactIntegers) {
    // 9007199254740993 is 2^53 + 1, which no double can hold. Any detour through double would turn
    // it into 9007199254740992, and the int64 limits would suffer in the same way.
    const std::int64_t values[] = {0, 1, -1, 2147483647, -2147483648LL, 9007199254740993LL,
                                   std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t value : values) {
        std::string text = JsonWriter::write(JsonValue(value));
        EXPECT_EQ(text, std::to_string(value));
        std::optional<JsonValue> parsed = JsonReader::parse(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->numberKind(), JsonValue::NumberKind::Integer);
        EXPECT_EQ(parsed->asInt64(), value);
    }
    // This is 2^64 - 1, above the int64 maximum, so it falls back to a double instead of failing
    // or wrapping. The nearest double is 2^64, and the literal in the comparison rounds to the
    // same value.
    std::optional<JsonValue> huge = JsonReader::parse("18446744073709551615");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->numberKind(), JsonValue::NumberKind::Double);
    EXPECT_EQ(huge->asDouble(), 18446744073709551615.0);
}

TEST(JsonRoundTrip, NonFiniteNumbersAreWrittenAsNull) {
    JsonWriter writer;
    writer.beginArray()
        .value(std::numeric_limits<float>::quiet_NaN())
        .value(std::numeric_limits<float>::infinity())
        .value(-std::numeric_limits<double>::infinity())
        .endArray();
    EXPECT_EQ(writer.take(), "[null,null,null]");
}

TEST(JsonRoundTrip, LargeIntegralRealsAreWrittenSoAnyReaderTakesThem) {
    // The shortest fixed form of these would be a 20+ digit integer, beyond 64 bits.
    for (double value : {33935263963869904896.0, -1059064431719652524032.0, 1e18, 1.8446744073709552e19, 1e300}) {
        std::string text = JsonWriter::write(JsonValue(value));
        // An exponent marks the number as a real one, so a reader that tries 64-bit integers first
        // does not overflow on it.
        EXPECT_NE(text.find('e'), std::string::npos) << text;
        std::optional<JsonValue> parsed = JsonReader::parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(bitsOf(parsed->asDouble()), bitsOf(value)) << text;
    }
    // As plain digits this takes 18 characters against 22 for 1.2345678901234568e+17.
    EXPECT_EQ(JsonWriter::write(JsonValue(123456789012345680.0)), "123456789012345680"); // fixed: shorter, fits int64
    EXPECT_EQ(JsonWriter::write(JsonValue(1e20f)), "1e+20");
}

TEST(JsonRoundTrip, WholeNumbersGiveExactlyTheShortestFormText) {
    // The writer takes a faster path for whole numbers; its text must be the one to_chars gives.
    auto shortest = [](auto number) {
        // 64 bytes is ample, as the shortest text of a double needs at most 24. to_chars adds no
        // terminating NUL, so the string is cut at result.ptr.
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        return std::string(buffer, result.ptr);
    };
    // The range extends past 100000 on both sides, where the shortest form changes from plain
    // digits to an exponent. ASSERT ends the test at the first difference instead of reporting up
    // to 800000 of them.
    for (int whole = -200000; whole <= 200000; ++whole) {
        float asFloat = static_cast<float>(whole);
        double asDouble = static_cast<double>(whole);
        if (whole != 0) {
            ASSERT_EQ(JsonWriter::write(JsonValue(asFloat)), shortest(asFloat)) << whole;
            ASSERT_EQ(JsonWriter::write(JsonValue(asDouble)), shortest(asDouble)) << whole;
        }
    }
    // The shorter text wins: 1e+05 has five characters and 100000 has six. One below, 99999 has
    // five and its exponent form is longer, so it stays in plain digits.
    EXPECT_EQ(JsonWriter::write(JsonValue(100000.0f)), "1e+05");
    EXPECT_EQ(JsonWriter::write(JsonValue(99999.0f)), "99999");
    EXPECT_EQ(JsonWriter::write(JsonValue(0.0f)), "0");
}
