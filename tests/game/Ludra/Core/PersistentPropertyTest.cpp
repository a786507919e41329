/*
 * Checks the typed settings, each of which wraps one key of the settings store. The tests write
 * through one side, property or store, and read through the other, which pins down both the stored
 * form and when a property uses its cached value. The fixture starts each test with an empty
 * store, so short keys can be used again from test to test.
 */
#include "Ludra/Core/PersistentBool.h"
#include "Ludra/Core/PersistentFloat.h"
#include "Ludra/Core/PersistentInt.h"
#include "Ludra/Core/PersistentObject.h"
#include "Ludra/Core/PersistentString.h"

#include "game/Ludra/LudraTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Ludra::Core;

namespace {

// A value type for PersistentObject, with the pair of functions used to store it: toJson to write
// and a static fromJson to read.
struct Sample {
    int count = 0;
    std::string label;

    // The order of the keys matters, since a test compares the stored text character by character.
    void toJson(engine::JsonWriter& out) const {
        out.beginObject().key("count").value(count).key("label").value(label).endObject();
    }
    static Sample fromJson(const engine::JsonValue& value) {
        Sample sample;
        // A key that is absent leaves the member's default in place, so an incomplete object still
        // loads.
        if (const auto* count = value.find("count")) sample.count = count->asInt();
        if (const auto* label = value.find("label")) sample.label = label->asString();
        return sample;
    }
};

class PersistentPropertyTest : public LudraTest::LudraFixture {};

} // namespace

TEST_F(PersistentPropertyTest, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(PersistentString("s").Value(), "");
    EXPECT_EQ(PersistentString("s", "fallback").Value(), "fallback");
    EXPECT_EQ(PersistentInt("i", 42).Value(), 42);
    EXPECT_EQ(PersistentFloat("f", 1.5f).Value(), 1.5f);
    EXPECT_TRUE(PersistentBool("b", true).Value());
    EXPECT_FALSE(PersistentObject<Sample>("o").Value().has_value());
}

TEST_F(PersistentPropertyTest, WritesGoStraightToTheStore) {
    // Each property is a temporary that is gone by the end of its line, so the values read below
    // can only come from the store.
    PersistentInt("i").Value(7);
    PersistentFloat("f").Value(0.1f);
    PersistentString("s").Value("text");
    PersistentBool("b").Value(true);
    PersistentObject<Sample>("o").Value(Sample{3, "three"});

    EXPECT_EQ(store().getInt("i"), 7);
    EXPECT_EQ(store().getFloat("f"), 0.1f);
    EXPECT_EQ(store().getString("s"), "text");
    EXPECT_EQ(store().getInt("b"), 1);
    EXPECT_EQ(store().getString("o"), R"({"count":3,"label":"three"})");
    // A new property has nothing cached, so this read has to parse the stored text.
    const auto reread = PersistentObject<Sample>("o").Value();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->label, "three");
}

TEST_F(PersistentPropertyTest, BoolReadsAnyNonZeroIntegerAsTrue) {
    store().setInt("flag", 5);
    EXPECT_TRUE(PersistentBool("flag").Value());
    // The default is true on purpose: a stored 0 must win over it, as the default is meant for
    // absent keys.
    store().setInt("off", 0);
    EXPECT_FALSE(PersistentBool("off", true).Value());
}

TEST_F(PersistentPropertyTest, AReadIsCachedButAWriteDoesNotMarkTheValueRead) {
    // One property is kept for several reads here, because the cache belongs to the property and
    // not to the store.
    PersistentInt cached("i");
    store().setInt("i", 1);
    EXPECT_EQ(cached.Value(), 1);
    store().setInt("i", 2);
    EXPECT_EQ(cached.Value(), 1); // read once, then cached

    PersistentInt written("j");
    written.Value(10);
    store().setInt("j", 11);
    EXPECT_EQ(written.Value(), 11); // never read before: fetched from the store
}

TEST_F(PersistentPropertyTest, ObjectUnderAnEmptyStringGivesItsDefault) {
    // The key exists but holds no text, and that is treated like an absent key: no value without a
    // default, otherwise the default.
    store().setString("o", "");
    EXPECT_FALSE(PersistentObject<Sample>("o").Value().has_value());
    const auto fallback = PersistentObject<Sample>("o", Sample{9, "nine"}).Value();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->count, 9);
}

TEST_F(PersistentPropertyTest, UnreadableObjectTextIsLoggedAndGivesItsDefault) {
    // The first two are not valid JSON. The last two are, but an array and a number are not
    // objects, so text that merely parses is not enough.
    for (const char* text : {"{\"count\":", "not json", "[1,2]", "17"}) {
        store().setString("o", text);
        engine::LogCapture capture;
        EXPECT_FALSE(PersistentObject<Sample>("o").Value().has_value()) << text;
        // The message must contain the key in quotes, so that the log tells which setting was
        // unreadable.
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "\"o\"")) << text;
    }
}
