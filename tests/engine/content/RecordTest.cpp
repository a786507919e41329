/*
 * Checks how records, structs that describe their own fields, are written as JSON and read back,
 * and which forms of a value the reader accepts or refuses. Most tests pass text through parsed()
 * and hand the result to readRecord with an ErrorContext, whose mode decides how unknown keys and
 * short arrays are treated. Strict mode refuses them, while lenient mode skips the key or fills
 * what it can. The last tests use the other ways in: raw text, content files and lookup by
 * registered name. Tests that load assets or records need the matching files in the test content.
 */
#include "TestComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Records.h"
#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>

namespace {

using contenttest::Chunk;
using contenttest::Everything;
using contenttest::Voxel;
using engine::ErrorContext;
using engine::ReadMode;

// Parses text that a test expects to be valid JSON. EXPECT_TRUE does not leave the function, so
// after a failed parse the test is marked as failed and continues with a default JsonValue.
engine::JsonValue parsed(std::string_view text) {
    std::string error;
    auto json = engine::JsonReader::parse(text, &error);
    EXPECT_TRUE(json) << error;
    return json.value_or(engine::JsonValue());
}

// Compares the whole text, which fixes the field order, the lack of spaces and the number form (1
// rather than 1.0). Position is not set here and is still written, so default values are not left
// out.
TEST(Records, WriteCompactlyInDeclarationOrderWithVectorsAsObjects) {
    Voxel voxel;
    voxel.ParentPosition = {1, 2.5f, -3};
    voxel.UV = {{0.25f, 0.5f}};
    voxel.active = true;
    EXPECT_EQ(engine::writeRecordJson(voxel),
              R"({"ParentPosition":{"x":1,"y":2.5,"z":-3},"Position":{"x":0,"y":0,"z":0},"UV":[{"x":0.25,"y":0.5}],"active":true})");
}

TEST(Records, FloatsReadBackBitExact) {
    // The fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Edge values first: negative zero, a subnormal (1e-45f), the smallest normal float, both
    // extremes, and fractions with no exact binary form.
    std::vector<float> samples{0.1f, -0.0f, 1e-45f, FLT_MIN, FLT_MAX, -FLT_MAX, 7.038531e-26f, 123456.789f, 1.0f / 3.0f};
    while (samples.size() < 3000) {
        // Random bits, not random values in a range, so that very small and very large exponents
        // turn up as well.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinity and NaN are left out because JSON has no number for them.
        if (std::isfinite(value)) samples.push_back(value);
    }
    Chunk chunk;
    // Each voxel takes eight floats: three, three and two. The list stops at exactly 3000 samples,
    // which fills 375 voxels with none left over.
    for (std::size_t i = 0; i + 8 <= samples.size(); i += 8) {
        Voxel voxel;
        voxel.ParentPosition = {samples[i], samples[i + 1], samples[i + 2]};
        voxel.Position = {samples[i + 3], samples[i + 4], samples[i + 5]};
        voxel.UV = {{samples[i + 6], samples[i + 7]}};
        chunk.voxelData.push_back(voxel);
    }
    ErrorContext errors(ReadMode::Lenient);
    Chunk back;
    ASSERT_TRUE(engine::readRecord(parsed(engine::writeRecordJson(chunk)), back, errors)) << errors.message();
    ASSERT_EQ(back.voxelData.size(), chunk.voxelData.size());
    for (std::size_t i = 0; i < chunk.voxelData.size(); ++i) {
        const Voxel& a = chunk.voxelData[i];
        const Voxel& b = back.voxelData[i];
        for (int axis = 0; axis < 3; ++axis) {
            // Compared as bits because == would accept 0.0f in place of -0.0f.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.ParentPosition[axis]), std::bit_cast<std::uint32_t>(b.ParentPosition[axis]));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.Position[axis]), std::bit_cast<std::uint32_t>(b.Position[axis]));
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a.UV[0].y), std::bit_cast<std::uint32_t>(b.UV[0].y));
    }
}

// Gives the fields of Everything values that differ from one another, writes them, and reads them
// back in strict mode, so the writer's output must also satisfy the stricter reader.
TEST(Records, EveryFieldKindRoundTrips) {
    Everything value;
    value.flag = true;
    value.number = -42;
    // Above 2147483647, so it would not survive a detour through a signed 32-bit integer.
    value.count = 4000000000u;
    value.big = -9000000000000000000;
    value.real = 0.3f;
    value.precise = 0.1;
    // The quote and the line break must be escaped for the text to remain valid JSON.
    value.text = "quote \" and \n";
    value.speed = contenttest::Speed::Fast;
    value.lane = contenttest::Lane::Left;
    value.flat = {1, 2};
    value.point = {3, 4, 5};
    value.four = {6, 7, 8, 9};
    value.turn = engine::math::euler(10, 20, 30);
    value.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    value.numbers = {1, 2, 3};
    value.switches = {true, false, true};
    value.triple = {0.5f, 1.5f, 2.5f};
    value.maybe = 11;
    value.voxel.active = true;
    value.chunks.resize(2);
    value.notes = engine::TextAsset::load("@test-data/content/notes.txt");
    value.spawn = engine::Template::load("@templates/test/pair.json");
    // Both assets must have loaded, since the checks below compare notes and call name() through
    // it.
    ASSERT_TRUE(value.notes && value.spawn);

    const std::string text = engine::writeRecordJson(value);
    ErrorContext errors(ReadMode::Strict);
    Everything back;
    ASSERT_TRUE(engine::readRecord(parsed(text), back, errors)) << errors.message();
    // Writing the copy again and comparing the texts checks many fields at once without an
    // equality operator on Everything.
    EXPECT_EQ(engine::writeRecordJson(back), text);
    EXPECT_EQ(back.turn, value.turn);
    EXPECT_EQ(back.notes, value.notes); // assets come from the cache
    EXPECT_EQ(back.notes->name(), "notes");
    // Speed has names and is written as one; Lane has none, so Left appears as its number, -1.
    EXPECT_NE(text.find(R"("speed":"Fast","lane":-1)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("notes":"@test-data/content/notes.txt")"), std::string::npos) << text;
}

// A JSON text and a check on the record that was read from it.
struct Accepted {
    const char* json;
    std::function<bool(const Everything&)> holds;
};

TEST(Records, DocumentFormsAreAccepted) {
    // Several forms fill in what is left out: {"y":2} gives (0, 2, 0), and a colour without alpha
    // gets alpha 1. In "#ff8000" the hex pairs are 255, 128 and 0, divided by 255 to give 1,
    // 128/255 and 0. The number 3.0 is fine for an integer field because it has no fraction.
    // Angles are in degrees, so a turn of 90 about y takes +z to +x.
    const Accepted cases[] = {
        {R"({"point":[1,2,3]})", [](const Everything& v) { return v.point == glm::vec3(1, 2, 3); }},
        {R"({"point":{"y":2}})", [](const Everything& v) { return v.point == glm::vec3(0, 2, 0); }},
        {R"({"turn":[0,90,0]})", [](const Everything& v) { return std::abs((v.turn * glm::vec3(0, 0, 1)).x - 1.0f) < 1e-6f; }},
        {R"({"tint":"#ff8000"})", [](const Everything& v) { return v.tint == engine::Color{1, 128 / 255.0f, 0, 1}; }},
        {R"({"tint":"#00000080"})", [](const Everything& v) { return v.tint.a == 128 / 255.0f; }},
        {R"({"tint":[0.5,0.5,0.5]})", [](const Everything& v) { return v.tint == engine::Color{0.5f, 0.5f, 0.5f, 1}; }},
        {R"({"speed":"Medium"})", [](const Everything& v) { return v.speed == contenttest::Speed::Medium; }},
        {R"({"speed":2})", [](const Everything& v) { return v.speed == contenttest::Speed::Fast; }},
        {R"({"number":3.0})", [](const Everything& v) { return v.number == 3; }},
        {R"({"real":2})", [](const Everything& v) { return v.real == 2.0f; }},
        {R"({"maybe":null})", [](const Everything& v) { return !v.maybe; }},
        {R"({"switches":[false,true]})", [](const Everything& v) { return v.switches == std::vector<bool>{false, true}; }},
        {R"({"notes":null,"spawn":""})", [](const Everything& v) { return !v.notes && !v.spawn; }},
    };
    for (const Accepted& each : cases) {
        ErrorContext errors(ReadMode::Strict);
        Everything value;
        // Given a value first, so that the "maybe":null case proves that null clears it rather
        // than that it was empty from the start.
        value.maybe = 1;
        EXPECT_TRUE(engine::readRecord(parsed(each.json), value, errors)) << each.json << ": " << errors.message();
        EXPECT_TRUE(each.holds(value)) << each.json;
    }
}

struct Refused {
    const char* json;
    const char* message;
};

// The error contexts have no file name, so each message starts directly with the field.
TEST(Records, WrongValuesAreRefused) {
    // 3000000000 is beyond a signed 32-bit integer, and 1.5 is refused rather than rounded. "Left"
    // fails although the C++ enum has that value, because no names are described for it.
    const Refused cases[] = {
        {R"({"count":-1})", "field 'count': the number -1 is out of range"},
        {R"({"number":3000000000})", "field 'number': the number 3000000000 is out of range"},
        {R"({"number":1.5})", "field 'number': expected an integer, got 1.5"},
        {R"({"flag":1})", "field 'flag': expected true or false, got a number"},
        {R"({"tint":"red"})", "field 'tint': expected a colour \"#rrggbb\" or \"#rrggbbaa\", got 'red'"},
        {R"({"turn":[0,90]})", "field 'turn': expected an array of 3 numbers, got 2"},
        {R"({"triple":[1,2]})", "field 'triple': expected an array of 3 elements, got 2"},
        {R"({"lane":"Left"})", "field 'lane': expected a number: this enum has no names"},
        {R"({"spawn":"@templates/test/none.json"})",
         "field 'spawn': asset '@templates/test/none.json': no template file 'content/templates/test/none.json'"},
        {R"({"notes":"notes.txt"})", "field 'notes': expected an asset \"@path\", got a string"},
    };
    for (const Refused& each : cases) {
        ErrorContext errors(ReadMode::Strict);
        Everything value;
        EXPECT_FALSE(engine::readRecord(parsed(each.json), value, errors)) << each.json;
        EXPECT_EQ(errors.message(), each.message) << each.json;
    }
}

// Position is absent from the text and keeps the 7s it had, "colour" is skipped, and a null for UV
// is no error.
TEST(Records, LenientReadingKeepsDefaultsAndSkipsUnknownKeys) {
    Voxel voxel;
    voxel.Position = {7, 7, 7};
    ErrorContext lenient(ReadMode::Lenient);
    ASSERT_TRUE(engine::readRecord(parsed(R"({"active":true,"colour":"red","UV":null})"), voxel, lenient));
    EXPECT_TRUE(voxel.active);
    EXPECT_EQ(voxel.Position, glm::vec3(7));

    ErrorContext strict(ReadMode::Strict, "save.json");
    // Without the null for UV, the unknown key is the only thing wrong here, so strict mode alone
    // causes the refusal.
    EXPECT_FALSE(engine::readRecord(parsed(R"({"active":true,"colour":"red"})"), voxel, strict));
    EXPECT_EQ(strict.message(), "save.json: unknown field 'colour'");
}

// Only the first element is replaced, so {9, 9, 9} becomes {1, 9, 9}. In strict mode a short
// "triple" is an error.
TEST(Records, ShortArraysFitInLenientMode) {
    Everything value;
    value.triple = {9, 9, 9};
    ErrorContext lenient(ReadMode::Lenient);
    ASSERT_TRUE(engine::readRecord(parsed(R"({"triple":[1]})"), value, lenient));
    EXPECT_EQ(value.triple, (std::array<float, 3>{1, 9, 9}));
}

// An empty result alone does not mean an error: blank text gives no record and leaves the context
// unfailed, while cut-off text sets a message even in lenient mode. Callers have to ask the
// context to tell them apart.
TEST(Records, EmptyTextIsNoRecordAndMalformedTextAnError) {
    ErrorContext empty(ReadMode::Lenient);
    EXPECT_FALSE(engine::readRecordJson<Voxel>("  ", empty));
    EXPECT_FALSE(empty.failed());
    ErrorContext malformed(ReadMode::Lenient);
    EXPECT_FALSE(engine::readRecordJson<Voxel>("{\"active\":", malformed));
    EXPECT_TRUE(malformed.message().starts_with("not valid JSON")) << malformed.message();
}

// An id such as "#a" can only be resolved among the objects of a document, and readRecord on its
// own has none.
TEST(Records, ReferencesNeedADocument) {
    struct WithReference {
        engine::Ref<engine::GameObject> target;
        // The name given here is both the JSON key and the field name in the error message.
        static void describe(engine::Fields<WithReference>& f) { f.field("target", &WithReference::target); }
    } value;
    ErrorContext errors(ReadMode::Strict);
    EXPECT_FALSE(engine::readRecord(parsed(R"({"target":"#a"})"), value, errors));
    EXPECT_EQ(errors.message(), "field 'target': a reference needs a scene or template document");
}

TEST(Records, LoadFromContentStrictly) {
    const auto voxel = engine::loadRecord<Voxel>("@test-data/content/voxel.json");
    ASSERT_TRUE(voxel);
    EXPECT_EQ(voxel->ParentPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(voxel->Position, glm::vec3(0.5f, 0, 0));
    ASSERT_EQ(voxel->UV.size(), 1u);
    EXPECT_EQ(voxel->UV[0], glm::vec2(0.25f, 0.75f));

    // Must exist before the failing loads: loadRecord takes no ErrorContext, so its errors are
    // looked for in the log.
    engine::LogCapture capture;
    EXPECT_FALSE(engine::loadRecord<Voxel>("test-data/content/bad_voxel.json"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "content/test-data/content/bad_voxel.json: unknown field 'colour'"));
    EXPECT_FALSE(engine::loadRecord<Voxel>("test-data/content/none.json"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "content/test-data/content/none.json: no such file"));
}

// Looks up the registered name, which differs from the C++ name Everything. The check on
// problems() covers the whole registry, so a bad registration of another type fails this test too.
TEST(Records, RegisteredRecordsAreFoundByName) {
    const engine::TypeDescription* description = engine::ComponentRegistry::findRecord("TestEverything");
    ASSERT_NE(description, nullptr);
    EXPECT_NE(description->findField("chunks"), nullptr);
    EXPECT_TRUE(engine::ComponentRegistry::problems().empty());
}

} // namespace
