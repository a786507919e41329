/*
 * Checks JsonWriter both as a stream of chained calls and through the static write, which turns a
 * finished JsonValue tree into text. The stream has an order to keep: inside an object each value
 * needs a key first, containers close with their own kind, and one top-level value is allowed
 * until take() hands over the text and resets the writer. Several tests parse the output again
 * with JsonReader, so escaping is judged by what comes back as well as by the exact bytes.
 */
#include "engine/storage/JsonWriter.h"

#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::JsonReader;
using engine::JsonValue;
using engine::JsonWriter;

TEST(JsonWriter, StreamsCompactJsonInDeclarationOrder) {
    JsonWriter out;
    out.beginObject()
        .key("ParentPosition").beginObject().key("x").value(1.5f).key("y").value(0.0f).key("z").value(-2.0f).endObject()
        .key("UV").beginArray().beginObject().key("x").value(0.25f).key("y").value(0.75f).endObject().endArray()
        .key("active").value(true)
        .key("count").value(3)
        .key("big").value(std::int64_t{1} << 40)
        .key("ratio").value(0.1)
        .key("name").value("a\"b")
        .key("none").null()
        .key("empty").beginArray().endArray()
        .key("nothing").beginObject().endObject()
        .endObject();
    // True once the outermost container is closed. After take() it is false again, because the
    // reset writer holds no value yet.
    EXPECT_TRUE(out.complete());
    EXPECT_EQ(out.take(),
              R"({"ParentPosition":{"x":1.5,"y":0,"z":-2},"UV":[{"x":0.25,"y":0.75}],"active":true,"count":3,)"
              R"("big":1099511627776,"ratio":0.1,"name":"a\"b","none":null,"empty":[],"nothing":{}})");
    EXPECT_FALSE(out.complete());
    EXPECT_EQ(out.take(), ""); // take() starts over
    out.beginArray().value(1).endArray();
    EXPECT_EQ(out.take(), "[1]");
}

TEST(JsonWriter, WritesATreeAsItWasBuilt) {
    JsonValue record = JsonValue::object();
    record.set("_startTime", "2026-12-22T10:00:00Z").set("_totalGoal", 3).set("_followPlayerRatio", 0.3f);
    record.set("opponents", JsonValue::array().push(JsonValue::object().set("name", "Bo")).push(nullptr));
    record.set("_totalGoal", 4); // replaces in place
    EXPECT_EQ(JsonWriter::write(record),
              R"({"_startTime":"2026-12-22T10:00:00Z","_totalGoal":4,"_followPlayerRatio":0.3,"opponents":[{"name":"Bo"},null]})");
    JsonWriter out;
    // A whole tree can be put into a stream at any place where a value is allowed, and the writer
    // goes on with the next element after it.
    out.beginArray().value(record).value(JsonValue(false)).endArray();
    EXPECT_EQ(out.take().substr(0, 2), "[{");
}

TEST(JsonWriter, EscapesWhatJsonRequiresAndPassesUtf8Through) {
    EXPECT_EQ(JsonWriter::write(JsonValue("quote\" backslash\\ slash/ é中😀")),
              R"("quote\" backslash\\ slash/ é中😀")");
    EXPECT_EQ(JsonWriter::write(JsonValue("\n\r\t\b\f")), R"("\n\r\t\b\f")");
    EXPECT_EQ(JsonWriter::write(JsonValue(std::string("\0\x01\x1f\x7f", 4))), "\"\\u0000\\u0001\\u001f\x7f\"");
    JsonWriter out;
    // Keys go through the same escaping as string values.
    out.beginObject().key("we\"ird\nkey").value(1).endObject();
    EXPECT_EQ(out.take(), R"({"we\"ird\nkey":1})");
}

TEST(JsonWriter, EveryByteStringRoundTrips) {
    std::string all;
    // The loop leaves out 0, which is added below with an explicit length because a bare literal
    // would end at it. U+10FFFF, at the end, is the highest code point and covers four-byte
    // sequences.
    for (int c = 1; c < 128; ++c) all.push_back(static_cast<char>(c));
    all += std::string("\0", 1) + "é中😀\u2028\u2029\U0010FFFF";
    JsonValue tree = JsonValue::object();
    // The same string is key and value, so both paths are tested in one round trip.
    tree.set(all, all);
    std::string text = JsonWriter::write(tree);
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and fail
    // the comparison.
    for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character in the text";
    std::optional<JsonValue> parsed = JsonReader::parse(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    ASSERT_EQ(parsed->asObject().size(), 1u);
    EXPECT_EQ(parsed->asObject()[0].first, all);
    EXPECT_EQ(parsed->asObject()[0].second.asString(), all);
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharactersSoTheTextStaysReadable) {
    // In order: a lead byte cut off at the end, one followed by a plain character, a byte that
    // UTF-8 does not use, an overlong slash, an encoded surrogate (U+D800), a code point above
    // U+10FFFF, and a three-byte sequence missing its last byte.
    const std::string broken[] = {"\xC3", "a\xC3(b", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const std::string& text : broken) {
        std::string written = JsonWriter::write(JsonValue(text));
        std::optional<JsonValue> parsed = JsonReader::parse(written);
        ASSERT_TRUE(parsed.has_value()) << written;
        EXPECT_NE(parsed->asString().find("\xEF\xBF\xBD"), std::string::npos);
    }
    // Just the broken byte is replaced by U+FFFD; the "(" after it is kept and not swallowed as a
    // continuation byte.
    EXPECT_EQ(JsonWriter::write(JsonValue("a\xC3(b")), "\"a\xEF\xBF\xBD(b\"");
}

// Each block uses a new writer, so the state left by one misuse cannot cause the exception
// expected in the next.
TEST(JsonWriter, MisuseIsALogicError) {
    {
        JsonWriter out;
        out.beginObject();
        EXPECT_THROW(out.value(1), std::logic_error); // no key
    }
    {
        JsonWriter out;
        EXPECT_THROW(out.key("a"), std::logic_error); // not in an object
    }
    {
        JsonWriter out;
        out.beginArray();
        EXPECT_THROW(out.endObject(), std::logic_error);
        EXPECT_THROW(out.key("a"), std::logic_error);
    }
    {
        JsonWriter out;
        out.value(1);
        EXPECT_THROW(out.value(2), std::logic_error); // a second top-level value
    }
    {
        JsonWriter out;
        out.beginObject().key("a");
        // A key is still waiting for its value here, so neither a second key nor the end of the
        // object is accepted.
        EXPECT_THROW(out.key("b"), std::logic_error);
        EXPECT_THROW(out.endObject(), std::logic_error);
    }
    {
        JsonWriter out;
        EXPECT_THROW(out.endArray(), std::logic_error);
    }
}

TEST(JsonWriter, ANullCStringIsNull) {
    JsonWriter out;
    // Held in a const char* variable so that the call passes a typed null pointer, as a caller
    // with an optional C string would, and not the nullptr literal.
    const char* nothing = nullptr;
    out.value(nothing);
    EXPECT_EQ(out.take(), "null");
}
