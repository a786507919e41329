/*
 * Feeds literal JSON text to JsonReader::parse and checks both of its results: the optional
 * JsonValue and the error string filled through the pointer. An empty optional has two meanings,
 * kept apart by the error: blank input leaves it empty, malformed input puts a position in it.
 * Parsed trees are then inspected through find, asArray and asObject, and in one case written back
 * with JsonWriter to show that nothing was merged or reordered.
 */
#include "engine/storage/JsonReader.h"

#include "engine/storage/JsonWriter.h"

#include <gtest/gtest.h>

using engine::JsonReader;
using engine::JsonValue;

TEST(JsonReader, EmptyTextGivesNoValueAndNoError) {
    for (const char* text : {"", " ", "\n\t\r  ", "\xEF\xBB\xBF", "\xEF\xBB\xBF  \n"}) {
        // Starts non-empty on purpose, so the check below proves that parse clears an old message
        // and does not merely leave the string untouched.
        std::string error = "stale message";
        EXPECT_FALSE(JsonReader::parse(text, &error).has_value()) << text;
        EXPECT_EQ(error, "") << text;
    }
    EXPECT_FALSE(JsonReader::parse("").has_value()); // no error pointer is fine too
}

TEST(JsonReader, MalformedTextGivesAnErrorWithThePosition) {
    const char* malformed[] = {"{",        "[1,]",    "{\"a\":}", "tru",  "\"abc", "{\"a\":1}x", "\x01",
                               "01",       "1e400",   "[1 2]",    "{a:1}", "'a'",   "[\"\\x\"]", "nul",
                               "[\"\t\"]", "-",       "1.",       ".5",   "{\"a\" 1}", "[\"\xC3\x28\"]",
                               "NaN",      "Infinity", "{\"a\":1,}", "[[[", "\"\\ud800\""};
    for (const char* text : malformed) {
        std::string error;
        EXPECT_FALSE(JsonReader::parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_NE(error.find("line 1, column "), std::string::npos) << text << " → " << error;
    }
    std::string error;
    EXPECT_FALSE(JsonReader::parse("{\n  \"a\": 1,\n  \"b\": [1, 2,, 3]\n}", &error).has_value());
    EXPECT_NE(error.find("line 3, column 14 (byte 25)"), std::string::npos) << error;
    EXPECT_FALSE(JsonReader::parse("{\"ok\":true}\n\n   }", &error).has_value());
    EXPECT_NE(error.find("line 3, column 4"), std::string::npos) << error;
}

TEST(JsonReader, ParsesEveryKindOfValue) {
    std::string error;
    std::optional<JsonValue> parsed = JsonReader::parse(
        R"( {"null":null,"yes":true,"no":false,"int":-12,"real":2.5,"exp":1e3,"text":"hi","list":[1,[2],{}],"nested":{"k":"v"}} )",
        &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(error, "");
    ASSERT_TRUE(parsed->isObject());
    EXPECT_TRUE(parsed->find("null")->isNull());
    EXPECT_TRUE(parsed->find("yes")->asBool());
    EXPECT_FALSE(parsed->find("no")->asBool());
    EXPECT_TRUE(parsed->find("no")->isBool());
    EXPECT_EQ(parsed->find("int")->asInt(), -12);
    EXPECT_EQ(parsed->find("int")->numberKind(), JsonValue::NumberKind::Integer);
    EXPECT_EQ(parsed->find("real")->asFloat(), 2.5f);
    EXPECT_EQ(parsed->find("real")->numberKind(), JsonValue::NumberKind::Double);
    // An exponent form still converts to an integer when its value is whole.
    EXPECT_EQ(parsed->find("exp")->asInt(), 1000);
    EXPECT_EQ(parsed->find("text")->asString(), "hi");
    EXPECT_EQ(parsed->find("list")->size(), 3u);
    EXPECT_EQ(parsed->find("list")->asArray()[1].asArray()[0].asInt(), 2);
    EXPECT_TRUE(parsed->find("list")->asArray()[2].isObject());
    EXPECT_EQ(parsed->find("nested")->find("k")->asString(), "v");
    EXPECT_EQ(parsed->find("missing"), nullptr);

    for (const char* scalar : {"1", "\"s\"", "true", "null", "[]", "{}"}) EXPECT_TRUE(JsonReader::parse(scalar)) << scalar;
}

// All four members stay in the tree, so writing it back gives the repeated key twice, while
// find("a") stops at the first one and returns 2, not 4.
TEST(JsonReader, KeepsDocumentOrderAndFindsTheFirstRepeatedKey) {
    std::optional<JsonValue> parsed = JsonReader::parse(R"({"z":1,"a":2,"m":3,"a":4})");
    ASSERT_TRUE(parsed.has_value());
    const JsonValue::Object& members = parsed->asObject();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].first, "z");
    EXPECT_EQ(members[1].first, "a");
    EXPECT_EQ(members[2].first, "m");
    EXPECT_EQ(parsed->find("a")->asInt(), 2);
    EXPECT_EQ(engine::JsonWriter::write(*parsed), R"({"z":1,"a":2,"m":3,"a":4})");
}

TEST(JsonReader, DecodesEscapesAndUnicode) {
    std::optional<JsonValue> parsed =
        JsonReader::parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\ud83d\ude00", "é中😀", "\u0000end"])");
    ASSERT_TRUE(parsed.has_value());
    const JsonValue::Array& strings = parsed->asArray();
    EXPECT_EQ(strings[0].asString(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(strings[1].asString(), "é中😀");
    EXPECT_EQ(strings[2].asString(), "é中😀");
    // The explicit length keeps the leading NUL; built from the bare literal, the expected string
    // would be empty.
    EXPECT_EQ(strings[3].asString(), std::string("\0end", 4));
}

TEST(JsonReader, DeepNestingIsAnErrorNotACrash) {
    // The brackets are balanced, so depth is the one reason left to refuse this text. The 1000
    // levels further down must still parse, which bounds the limit from below.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(JsonReader::parse(deep + std::string(100000, ']'), &error).has_value());
    EXPECT_FALSE(error.empty());
    std::string fine = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_TRUE(JsonReader::parse(fine).has_value());
}

TEST(JsonReader, SkipsAByteOrderMark) {
    std::optional<JsonValue> parsed = JsonReader::parse("\xEF\xBB\xBF{\"a\":1}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->find("a")->asInt(), 1);
}

TEST(JsonReader, ReadsTextThatIsNotNullTerminated) {
    std::string buffer = R"({"a":[1,2,3]}garbage after the view)";
    // The first 13 bytes are exactly the object. A parser that looked past the end of the view
    // would meet the "g" of "garbage" and report trailing text.
    std::optional<JsonValue> parsed = JsonReader::parse(std::string_view(buffer).substr(0, 13));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->find("a")->size(), 3u);
}
