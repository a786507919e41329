/*
 * Exercises JsonValue by itself, without reader or writer: how constructors choose a type, how
 * accessors convert or fall back, and how set, push and the edit functions build a tree. Accessors
 * do not fail on a wrong type but give a zero or empty result, while builders turn the value they
 * are called on into the container they need.
 */
#include "engine/storage/JsonValue.h"

#include <gtest/gtest.h>

#include <limits>

using engine::JsonValue;

TEST(JsonValue, DefaultIsNullAndAccessorsGiveZerosForOtherTypes) {
    JsonValue nothing;
    EXPECT_TRUE(nothing.isNull());
    EXPECT_FALSE(nothing.asBool());
    EXPECT_EQ(nothing.asInt(), 0);
    EXPECT_EQ(nothing.asFloat(), 0.0f);
    EXPECT_EQ(nothing.asString(), "");
    EXPECT_TRUE(nothing.asArray().empty());
    EXPECT_TRUE(nothing.asObject().empty());
    EXPECT_EQ(nothing.find("a"), nullptr);
    EXPECT_EQ(nothing.size(), 0u);

    // The accessors do not parse: a string holding digits still gives 0 as an int, and a number
    // gives an empty string.
    JsonValue text("12");
    EXPECT_EQ(text.asInt(), 0);
    EXPECT_FALSE(text.asBool());
    EXPECT_EQ(JsonValue(1).asString(), "");
}

TEST(JsonValue, ConstructorsPickTheRightType) {
    EXPECT_TRUE(JsonValue(true).isBool());
    EXPECT_TRUE(JsonValue(nullptr).isNull());
    // A plain pointer converts to bool more readily than to a string class, so a text literal
    // would become true without a constructor that takes it directly.
    EXPECT_TRUE(JsonValue("text").isString());
    EXPECT_TRUE(JsonValue(std::string("text")).isString());
    EXPECT_TRUE(JsonValue(std::string_view("text")).isString());
    EXPECT_EQ(JsonValue(3).numberKind(), JsonValue::NumberKind::Integer);
    EXPECT_EQ(JsonValue(3u).numberKind(), JsonValue::NumberKind::Integer);
    EXPECT_EQ(JsonValue(std::int64_t{3}).numberKind(), JsonValue::NumberKind::Integer);
    // The largest uint64 does not fit in an int64, so it is stored as a double and not wrapped to
    // -1.
    EXPECT_EQ(JsonValue(std::numeric_limits<std::uint64_t>::max()).numberKind(), JsonValue::NumberKind::Double);
    EXPECT_EQ(JsonValue(3.0f).numberKind(), JsonValue::NumberKind::Float);
    EXPECT_EQ(JsonValue(3.0).numberKind(), JsonValue::NumberKind::Double);
    EXPECT_TRUE(JsonValue::object().isObject());
    EXPECT_TRUE(JsonValue::array().isArray());
}

TEST(JsonValue, NumberConversions) {
    // Fractions are cut towards zero, so -3.9 gives -3 and not -4. Values out of range stop at the
    // nearest limit, where a bare cast would be undefined behaviour in C++.
    EXPECT_EQ(JsonValue(3.9).asInt(), 3);
    EXPECT_EQ(JsonValue(-3.9).asInt(), -3);
    EXPECT_EQ(JsonValue(1e20).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(JsonValue(-1e20).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(JsonValue(std::numeric_limits<double>::quiet_NaN()).asInt(), 0);
    EXPECT_EQ(JsonValue(1e300).asInt64(), std::numeric_limits<std::int64_t>::max());
    // 2^40 is held as an exact integer and still clamps; keeping just its low 32 bits would give
    // 0.
    EXPECT_EQ(JsonValue(std::int64_t{1} << 40).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(JsonValue(7).asFloat(), 7.0f);
    EXPECT_EQ(JsonValue(0.1f).asFloat(), 0.1f);
    EXPECT_EQ(JsonValue(0.1f).asDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(JsonValue(9007199254740993LL).asInt64(), 9007199254740993LL); // beyond 2^53, still exact
}

TEST(JsonValue, BuildersSetPushAndFind) {
    JsonValue record = JsonValue::object();
    record.set("b", 1).set("a", 2);
    // The key already exists, so its value is replaced where it stands: the size stays 2 and "b"
    // stays first, even though the type changes from number to string.
    record.set("b", "replaced");
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record.asObject()[0].first, "b");
    EXPECT_EQ(record.find("b")->asString(), "replaced");
    // find gives a pointer into the tree, so this changes the record itself, and the old value 2
    // is gone.
    record.find("a")->set("inner", true); // a number becomes an object when set() is used on it
    EXPECT_TRUE(record.find("a")->find("inner")->asBool());

    JsonValue list;
    // Starts as null; the first push turns it into an array.
    list.push(1).push("two").push(JsonValue::array());
    EXPECT_TRUE(list.isArray());
    EXPECT_EQ(list.size(), 3u);
    list.editArray()[0] = 5;
    EXPECT_EQ(list.asArray()[0].asInt(), 5);

    JsonValue made;
    // Appends straight to the member list, without the search for an existing key that set()
    // makes.
    made.editObject().emplace_back("k", JsonValue(1));
    EXPECT_EQ(made.find("k")->asInt(), 1);
}

TEST(JsonValue, EqualityIsStructuralAndNumbersCompareByValue) {
    EXPECT_EQ(JsonValue(1), JsonValue(1.0));
    EXPECT_EQ(JsonValue(0.5f), JsonValue(0.5));
    EXPECT_NE(JsonValue(1), JsonValue(true));
    EXPECT_NE(JsonValue("1"), JsonValue(1));
    JsonValue left = JsonValue::object();
    // The two trees differ just in the kind of the nested number, 1 against 1.0, which shows that
    // comparison by value reaches down through objects and arrays.
    left.set("a", JsonValue::array().push(1));
    JsonValue right = JsonValue::object();
    right.set("a", JsonValue::array().push(1.0));
    EXPECT_EQ(left, right);
    // A member holding null still counts as a member, so one extra key makes the objects unequal.
    right.set("b", nullptr);
    EXPECT_NE(left, right);
}
