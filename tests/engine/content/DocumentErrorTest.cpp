/*
 * Feeds broken scene text to the loader through buildSceneText and checks that the build fails
 * with the expected message. A table of small documents drives one parameterised test that
 * compares the whole message and then the object count, which must be zero. The separate tests
 * below it cover what a fixed row can't: templates generated in a loop, JSON that doesn't parse,
 * and the hook journal. Generated templates are put into AssetRegistry before the scene is built,
 * because the scene names them by path, and are released again at the end of the test.
 */
#include "ContentTestSupport.h"
#include "TestComponents.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so copying a row into the test framework copies no text and leaves nothing dangling.
struct BadDocument {
    // Doubles as the test's name once everything but letters and digits is dropped. Two rows must
    // therefore still differ after that: "zero scale" becomes "zeroscale", and a second row
    // reading "zero-scale" would clash with it.
    const char* what;
    // A complete scene document. Raw literals keep the JSON quotes unescaped, so a row can be read
    // as it would stand in a scene file.
    const char* text;
    const char* message; // the whole message after the file name
};

// Each document is wrong in one way; the message names the object, component and field.
const BadDocument kBadDocuments[] = {
    {"unknown component type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
     "object 'A', component Nope: unknown component type 'Nope'"},
    {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","lable":"x"}]}]})",
     "object 'A', component TestProbe: unknown field 'lable'"},
    {"unknown object key", R"({"objects":[{"name":"A","positon":[0,0,0]}]})",
     "object 'A': unknown key 'positon' (expected id, name, tag, layer, active, position, rotation, scale, components, children)"},
    {"wrong value type, named by id path", R"({"objects":[{"id":"ui","name":"UI","children":[
        {"id":"levelText","components":[{"type":"TestProbe","count":"large"}]}]}]})",
     "object 'UI/levelText', component TestProbe, field 'count': expected an integer, got a string"},
    {"unknown reference", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","other":"#ghost"}]}]})",
     "object 'A', component TestProbe, field 'other': unknown reference '#ghost'"},
    {"reference to an object without that component",
     R"({"objects":[{"name":"A","components":[{"type":"TestProbe","peer":"#b"}]},{"id":"b","name":"B"}]})",
     "object 'A', component TestProbe, field 'peer': reference '#b': object 'B' has no TestProbe component"},
    {"reference naming a component of another type",
     R"({"objects":[{"name":"A","components":[{"type":"TestProbe","peer":"#b/Transform"}]},{"id":"b","name":"B"}]})",
     "object 'A', component TestProbe, field 'peer': reference '#b': component Transform is not a TestProbe"},
    {"reference that is not one", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","other":"b"}]}]})",
     "object 'A', component TestProbe, field 'other': expected a reference \"#id\" or \"#id/Type\", got 'b'"},
    {"nested record field", R"({"objects":[{"name":"A","components":[{"type":"TestHolder","values":{"point":[1,2]}}]}]})",
     "object 'A', component TestHolder, field 'values.point': expected an array of 3 numbers, got 2"},
    {"list element", R"({"objects":[{"name":"A","components":[{"type":"TestHolder","values":{"numbers":[1,"x"]}}]}]})",
     "object 'A', component TestHolder, field 'values.numbers[1]': expected an integer, got a string"},
    {"unknown key in a nested record", R"({"objects":[{"name":"A","components":[{"type":"TestHolder","values":{"colour":1}}]}]})",
     "object 'A', component TestHolder, field 'values': unknown field 'colour'"},
    {"enum name", R"({"objects":[{"name":"A","components":[{"type":"TestHolder","values":{"speed":"Warp"}}]}]})",
     "object 'A', component TestHolder, field 'values.speed': unknown value 'Warp' (expected one of Slow, Medium, Fast)"},
    {"null in a strict document", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","count":null}]}]})",
     "object 'A', component TestProbe, field 'count': a value is required here, got null"},
    {"duplicate id", R"({"objects":[{"id":"a","name":"A"},{"id":"a","name":"B"}]})",
     "object 'B', field 'id': duplicate id 'a' (also on object 'A')"},
    {"layer out of range", R"({"objects":[{"name":"A","layer":40}]})", "object 'A', field 'layer': a layer is 0-31, got 40"},
    {"unknown layer name", R"({"objects":[{"name":"A","layer":"Nowhere"}]})", "object 'A', field 'layer': no layer is named 'Nowhere'"},
    {"Transform as a component", R"({"objects":[{"name":"A","components":[{"type":"Transform"}]}]})",
     "object 'A', component Transform: Transform is built in: give position, rotation and scale on the object"},
    {"binding to an unknown method",
     R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#a","component":"TestProbe","method":"Pong"}]}]}]})",
     "object 'A', component TestProbe, field 'fired[0]': TestProbe has no content method 'Pong'"},
    {"binding argument of the wrong type",
     R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#a","component":"TestProbe","method":"SetCount","argument":"five"}]}]}]})",
     "object 'A', component TestProbe, field 'fired[0].argument': expected an integer, got a string"},
    {"binding without the argument its method needs",
     R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#a","component":"TestProbe","method":"SetCount"}]}]}]})",
     "object 'A', component TestProbe, field 'fired[0]': TestProbe.SetCount takes an argument: give \"argument\""},
    {"binding to a target without the component",
     R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#b","component":"TestProbe","method":"Ping"}]}]},{"id":"b","name":"B"}]})",
     "object 'A', component TestProbe, field 'fired[0]': reference '#b': object 'B' has no component TestProbe"},
    {"set naming an unknown field", R"({"objects":[{"template":"@templates/test/pair.json","set":{"TestProbe.nope":1}}]})",
     "object 'pair', set 'TestProbe.nope': component TestProbe has no field 'nope'"},
    {"set naming no object of the template",
     R"({"objects":[{"template":"@templates/test/pair.json","set":{"Right/TestProbe.count":1}}]})",
     "template '@templates/test/pair.json': set 'Right/TestProbe.count': the template has no component TestProbe on an object 'Right'"},
    {"set value of the wrong type", R"({"objects":[{"template":"@templates/test/pair.json","set":{"Left/TestProbe.count":"x"}}]})",
     "template '@templates/test/pair.json', object 'Pair/Left', component TestProbe, set 'Left/TestProbe.count': expected an integer, got a string"},
    {"missing template", R"({"objects":[{"template":"@templates/test/none.json"}]})",
     "template '@templates/test/none.json': no template file 'content/templates/test/none.json'"},
    {"instance adding components", R"({"objects":[{"template":"@templates/test/pair.json","components":[]}]})",
     "object 'pair': a template instance cannot add 'components': change the template, or use 'set'"},
    {"not an object list", R"({"objects":{}})", "'objects' must be an array of objects"},
    {"float past its type's range", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","speed":1e39}]}]})",
     "object 'A', component TestProbe, field 'speed': the number 1e+39 is out of range"},
    {"position past a float's range", R"({"objects":[{"name":"A","position":[0,0,1e308]}]})",
     "object 'A', field 'position[2]': the number 1e+308 is out of range"},
    {"enum number that names no value",
     R"({"objects":[{"name":"A","components":[{"type":"TestHolder","values":{"speed":99}}]}]})",
     "object 'A', component TestHolder, field 'values.speed': value 99 is not one of this enum's values"},
    {"field outside its range", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","percent":101}]}]})",
     "object 'A', component TestProbe, field 'percent': expected values from 0 to 100"},
    {"list element outside its range", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","layers":[8,-1]}]}]})",
     "object 'A', component TestProbe, field 'layers': expected values from 0 to 31"},
    {"zero scale", R"({"objects":[{"name":"A","scale":[1,0,1]}]})",
     "object 'A', field 'scale': a scale of 0 on any axis cannot be undone; hide the object instead"},
    {"negative layer", R"({"objects":[{"name":"A","layer":-1}]})", "object 'A', field 'layer': a layer is 0-31, got -1"},
    {"negative scale", R"({"objects":[{"name":"A","scale":[1,-2,1]}]})",
     "object 'A', field 'scale': a scale is positive on every axis; a negative one would mirror the object"},
    {"vector axis at an excluded minimum", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","extent":[1,0,1]}]}]})",
     "object 'A', component TestProbe, field 'extent': expected values above 0"},
    {"list shorter than its count", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","picks":[]}]}]})",
     "object 'A', component TestProbe, field 'picks': expected from 1 to 3 entries, got 0"},
    {"list longer than its count", R"({"objects":[{"name":"A","components":[{"type":"TestProbe","picks":[1,2,3,4]}]}]})",
     "object 'A', component TestProbe, field 'picks': expected from 1 to 3 entries, got 4"},
    {"fields that break a rule between them",
     R"({"objects":[{"name":"A","components":[{"type":"TestProbe","low":5,"high":2}]}]})",
     "object 'A', component TestProbe, field 'high': must not be below low"},
    {"a base type's rule", R"({"objects":[{"name":"A","components":[{"type":"TestLoudProbe","low":1}]}]})",
     "object 'A', component TestLoudProbe, field 'high': must not be below low"},
    {"a set value that breaks a rule",
     R"({"objects":[{"template":"@templates/test/pair.json","set":{"Left/TestProbe.low":3}}]})",
     "template '@templates/test/pair.json', object 'Pair/Left', component TestProbe, field 'high': must not be below low"},
};

// Holds no state of its own; it exists so that GetParam() hands the test its row. Each row runs as
// a separate test with its own World, so one failing row doesn't stop the others.
class DocumentErrors : public ::testing::TestWithParam<BadDocument> {};

// Compares the entire message, so a changed word, a lost path part or a second error added to the
// text fails the row. An object appears by its name, or by its id where it has no name: the child
// with only the id levelText under the object named UI is reported as 'UI/levelText'. Nested
// fields are joined with dots and list positions follow in brackets, as in 'values.numbers[1]',
// where the count starts at 0.
TEST_P(DocumentErrors, FailWithOneMessageAndLeaveNothing) {
    engine::World world;
    // The file argument is left at its default, and that default is the prefix expected in the
    // message below. Changing it in the header means changing the literals here as well.
    const auto result = contenttest::buildSceneText(world, GetParam().text);
    EXPECT_FALSE(result.ok);
    // Wrapping the first literal in std::string is what makes + legal, since two char pointers
    // can't be added. The layer row, for example, expects "content/scenes/Bad.scene.json: object
    // 'A', field 'layer': a layer is 0-31, got 40".
    EXPECT_EQ(result.message, std::string("content/scenes/Bad.scene.json: ") + GetParam().message);
    // A failed build must leave nothing half made, including objects that are correct in
    // themselves. In the "duplicate id" row the error belongs to B, yet A must be gone too.
    EXPECT_EQ(world.objectCount(), 0u);
}

// ValuesIn copies the rows and makes one test from each, so a new kind of error needs just a new
// row. The lambda supplies the readable last part of the test name in place of a running index.
INSTANTIATE_TEST_SUITE_P(Table, DocumentErrors, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and refuses empty or repeated ones. "a base type's
                             // rule" comes out as "abasetypesrule".
                             std::string name;
                             // Walks to the terminating zero of the C string. The cast in the loop
                             // body matters because std::isalnum has undefined behaviour for a
                             // negative char value.
                             for (const char* at = info.param.what; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                             return name;
                         });

// A load has to stop by itself when templates nest too deeply, instead of recursing until the
// stack runs out. The chain is 200 long against a limit of 32, so small differences in how levels
// are counted don't matter here.
TEST(DocumentErrorsText, TemplateChainsPastTheDepthLimitAreRefusedWithOneMessage) {
    // chain0 places chain1, which places chain2, ... far past any sane depth.
    constexpr int kChain = 200;
    // Link i is parsed before link i + 1 is registered, so parsing has to succeed without its
    // nested template being there. The nesting comes to light only when the scene below is built.
    for (int i = 0; i < kChain; ++i) {
        // For i = 0 this is a children list holding a reference to chain1.json. The last link, i =
        // 199, gets an empty string and so has no children, which ends the chain without a cycle.
        const std::string next = i + 1 < kChain ? R"(,"children":[{"template":"@templates/test/chain)" +
                                                      std::to_string(i + 1) + R"(.json"}])"
                                                : "";
        // A new context for each link keeps the errors of one parse apart from the next, and its
        // message explains the failure if the assertion below stops the test.
        engine::ErrorContext errors(engine::ReadMode::Strict, "chain");
        // The braces are split around next: the last link reads {"root":{"name":"Link"}}, while
        // the others have their children list inserted after the name.
        auto made = engine::Template::parse(R"({"root":{"name":"Link")" + next + "}}", errors);
        ASSERT_TRUE(made) << errors.message();
        // The registry key has no leading @, while documents write the same path with one:
        // "templates/test/chain0.json" here is "@templates/test/chain0.json" in the scene.
        engine::AssetRegistry::insert<engine::Template>("templates/test/chain" + std::to_string(i) + ".json", made);
    }
    engine::World world;
    const auto result = contenttest::buildSceneText(world, R"({"objects":[{"template":"@templates/test/chain0.json"}]})");
    EXPECT_FALSE(result.ok);
    // Looks for the limit alone and leaves the text around it open, so the way the chain is
    // described may change without breaking this test.
    EXPECT_NE(result.message.find("templates nest more than 32 deep"), std::string::npos) << result.message;
    EXPECT_EQ(world.objectCount(), 0u);
    // The registry is reached through static calls and doesn't belong to the local World, so the
    // links are taken out by the same keys they were inserted under.
    for (int i = 0; i < kChain; ++i) engine::AssetRegistry::release("templates/test/chain" + std::to_string(i) + ".json");
}

// Eight levels stay well below the depth limit of 32, so it must be the bound on objects that
// stops this load. Unbounded, the levels would hold 1, 10, 100 and so on up to 10,000,000 objects,
// 11,111,111 altogether.
TEST(DocumentErrorsText, TemplatesThatFanOutPastTheObjectBoundAreRefusedNamingTheChain) {
    // Each of eight templates places the next ten times: ten million objects if nothing stopped it.
    constexpr int kLevels = 8;
    for (int i = 0; i < kLevels; ++i) {
        std::string children;
        // The test on i sits in the loop condition, so for the last template, i = 7, the body
        // never runs and the children array stays empty. For the others a comma goes before every
        // child but the first, giving ten references to the next level.
        for (int child = 0; i + 1 < kLevels && child < 10; ++child)
            children += std::string(child ? "," : "") + R"({"template":"@templates/test/fan)" + std::to_string(i + 1) + R"(.json"})";
        engine::ErrorContext errors(engine::ReadMode::Strict, "fan");
        auto made = engine::Template::parse(R"({"root":{"name":"Fan","children":[)" + children + "]}}", errors);
        ASSERT_TRUE(made) << errors.message();
        engine::AssetRegistry::insert<engine::Template>("templates/test/fan" + std::to_string(i) + ".json", made);
    }
    engine::World world;
    const auto result = contenttest::buildSceneText(world, R"({"objects":[{"template":"@templates/test/fan0.json"}]})");
    EXPECT_FALSE(result.ok);
    // The message has to open with the template the scene itself places, so that an author can
    // find the entry to change even though the bound was hit several levels further down.
    EXPECT_TRUE(result.message.starts_with("content/scenes/Bad.scene.json: template '@templates/test/fan0.json'"))
        << result.message;
    // The bound covers the whole load, not a single template: none of these templates places more
    // than ten others directly. The text searched for ends at fan4, so the reported chain may go
    // on to deeper levels.
    EXPECT_NE(result.message.find("one load may create at most 20000 objects; the templates placing the next one: "
                                  "@templates/test/fan0.json > @templates/test/fan1.json > @templates/test/fan2.json > "
                                  "@templates/test/fan3.json > @templates/test/fan4.json"),
              std::string::npos)
        << result.message;
    // However many objects were made before the bound was reached, none may remain.
    EXPECT_EQ(world.objectCount(), 0u);
    for (int i = 0; i < kLevels; ++i) engine::AssetRegistry::release("templates/test/fan" + std::to_string(i) + ".json");
}

// Broken syntax has no object or field to point at, so the position in the text takes the place of
// the object path.
TEST(DocumentErrorsText, MalformedJsonNamesItsPlace) {
    engine::World world;
    const auto result = contenttest::buildSceneText(world, "{\"objects\": [ {\"name\": } ] }");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.starts_with("content/scenes/Bad.scene.json: not valid JSON: line 1")) << result.message;
}

// Checks that a failed build is silent as well as undone: no component may have run its create,
// enable or start hook, since a hook could already have acted on a scene that never comes to
// exist.
TEST(DocumentErrorsText, ObjectsBuiltBeforeTheErrorAreRemovedWithoutHooks) {
    engine::World world;
    // The journal is shared by every probe in the process, so entries from an earlier test would
    // make the check for emptiness fail.
    contenttest::journal().clear();
    // The error is in the last object. Fine and its child AlsoFine are correct and come before it,
    // while "#nobody" matches no id in the document.
    const auto result = contenttest::buildSceneText(world, R"({"objects":[
        {"name":"Fine","components":[{"type":"TestProbe"}],"children":[{"name":"AlsoFine","components":[{"type":"TestProbe"}]}]},
        {"name":"Bad","components":[{"type":"TestProbe","other":"#nobody"}]}]})");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(world.objectCount(), 0u);
    // Had the hooks run, the journal would hold entries such as "create:Fine".
    EXPECT_TRUE(contenttest::journal().empty());
}

} // namespace
