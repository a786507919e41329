/*
 * Checks the JSON form of a monster, a list of chunks that each hold a list of voxels, through its
 * writer, its whole-document reader and its chunk-by-chunk stream. Monsters are written and read
 * back bit for bit, and hand-made texts pin down what is accepted, what falls back to defaults and
 * what is refused. A refusal is checked by its message and by the byte offset it reports. The
 * stream is held to the reader's results: the same documents must give the same chunks, or the
 * same error at the same place.
 */
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDataVoxel;
using Quirn::Common::MonsterDocumentError;
using Quirn::Common::MonsterDocumentReader;
using Quirn::Common::MonsterDocumentWriter;
using Quirn::Common::VoxelData;

// For texts that must read. A failure is recorded with the reader's error and the text, and the
// case goes on with an empty monster instead of touching an empty optional.
MonsterData read(std::string_view text) {
    MonsterDocumentError error;
    auto monster = MonsterDocumentReader::read(text, &error);
    EXPECT_TRUE(monster.has_value()) << error.describe() << "\n" << text;
    return monster.value_or(MonsterData{});
}

// Floats compared by their bits, so -0 and 0 differ and a NaN would not pass.
void expectSameBits(const MonsterData& a, const MonsterData& b) {
    // A failed ASSERT leaves only this helper, before the loops could index past the shorter list;
    // the calling test carries on.
    ASSERT_EQ(a.voxelData.size(), b.voxelData.size());
    for (std::size_t c = 0; c < a.voxelData.size(); ++c) {
        const auto& left = a.voxelData[c].voxelData;
        const auto& right = b.voxelData[c].voxelData;
        ASSERT_EQ(left.size(), right.size()) << "chunk " << c;
        for (std::size_t v = 0; v < left.size(); ++v) {
            // Each voxel is flattened to one list: 0 to 2 the parent position, 3 to 5 the
            // position, then two floats per UV. A voxel with one UV gives 8 floats, so the size
            // check below also compares the UV counts, and the last number in a failure message
            // names the field.
            std::vector<float> l{left[v].ParentPosition.x, left[v].ParentPosition.y, left[v].ParentPosition.z,
                                 left[v].Position.x,       left[v].Position.y,       left[v].Position.z};
            std::vector<float> r{right[v].ParentPosition.x, right[v].ParentPosition.y, right[v].ParentPosition.z,
                                 right[v].Position.x,       right[v].Position.y,       right[v].Position.z};
            for (const auto& uv : left[v].UV) l.insert(l.end(), {uv.x, uv.y});
            for (const auto& uv : right[v].UV) r.insert(r.end(), {uv.x, uv.y});
            ASSERT_EQ(l.size(), r.size());
            for (std::size_t i = 0; i < l.size(); ++i)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(l[i]), std::bit_cast<std::uint32_t>(r[i])) << c << "/" << v << "/" << i;
            EXPECT_EQ(left[v].active, right[v].active);
        }
    }
}

// Values that a careless number format loses: thirds, -0, the smallest subnormal, the largest float.
MonsterData awkwardMonster() {
    // A third has no finite decimal form, so it only survives if enough digits are written to lead
    // back to the same float.
    const float third = 1.0f / 3.0f;
    std::vector<VoxelData> first{
        VoxelData({-2.0f, 2.0f, 400.44f}, {0.88f, -0.0f, third}, {{0.15625f, 0.90625f}}, true),
        VoxelData({1e-45f, std::numeric_limits<float>::max(), -1e-7f}, {123456.79f, 0.1f, -2.5e-3f}, {{third, 0.1f}},
                  false),
    };
    // Two UVs on one voxel and a third chunk without voxels make sure that lists of differing
    // length, including none, survive as well.
    std::vector<VoxelData> second{VoxelData({7, 8, 9}, {0, 0, 0}, {{0.5f, 0.5f}, {0.25f, 0.75f}}, true)};
    return MonsterData({MonsterDataVoxel(first), MonsterDataVoxel(second), MonsterDataVoxel()});
}

TEST(MonsterDocument, TheGameWritesTheFixedFormWithNoWhitespaceAndKeysInRecordOrder) {
    // 0.88f must come out as 0.88, not as the longer decimal of its exact binary value, and whole
    // numbers without a fraction. The second voxel shows that an empty UV list and a false
    // `active` are still written.
    const MonsterData monster({MonsterDataVoxel({VoxelData({-2, 2, 400}, {0.88f, -1, 0}, {{0.1f, 0.5f}}, true),
                                                 VoxelData({0, 0, 0}, {1.5f, 0, 0}, {}, false)})});
    EXPECT_EQ(MonsterDocumentWriter::write(monster),
              R"({"voxelData":[{"voxelData":[{"ParentPosition":{"x":-2,"y":2,"z":400},"Position":{"x":0.88,"y":-1,"z":0},)"
              R"("UV":[{"x":0.1,"y":0.5}],"active":true},{"ParentPosition":{"x":0,"y":0,"z":0},"Position":{"x":1.5,"y":0,"z":0},)"
              R"("UV":[],"active":false}]}]})");
    EXPECT_EQ(MonsterDocumentWriter::write(MonsterData{}), R"({"voxelData":[]})");
}

TEST(MonsterDocument, WritingAndReadingBackKeepsEveryBit) {
    const MonsterData monster = awkwardMonster();
    const std::string text = MonsterDocumentWriter::write(monster);
    const MonsterData again = read(text);
    expectSameBits(monster, again);
    // Writing the monster that was read must give the same text again, so a document does not
    // drift when it is loaded and saved repeatedly.
    EXPECT_EQ(MonsterDocumentWriter::write(again), text);
}

TEST(MonsterDocument, OtherWritersDocumentsReadToTheSameRecords) {
    // Both texts below have to read to this monster. What they leave out or set to null is zero,
    // empty or false here, so the second voxel needs no more than its x of 1.5.
    const MonsterData expected({MonsterDataVoxel({VoxelData({-2, 2, 400}, {0.88f, -1, 0}, {{0.1f, 0.5f}}, true),
                                                  VoxelData({0, 0, 0}, {1.5f, 0, 0}, {}, false)})});
    const char* const documents[] = {
        // Pretty-printed, numbers in exponent and integer forms.
        "\xEF\xBB\xBF{\n  \"voxelData\" : [\n    {\n      \"voxelData\" : [\n        {\n"
        "          \"ParentPosition\" : { \"x\" : -2.0E0, \"y\" : 2e0, \"z\" : 4.00e+2 },\r\n"
        "          \"Position\" : { \"x\" : 8.8e-1, \"y\" : -1, \"z\" : 0.0 },\n"
        "          \"UV\" : [ { \"x\" : 1E-1, \"y\" : 0.50 } ],\n\t\"active\" : true\n        },\n"
        "        { \"Position\" : { \"x\" : 15e-1 } }\n      ]\n    }\n  ]\n}\n",
        // Keys in another order, unknown keys of every kind, escapes, a repeated key (the last wins).
        R"({"name":"kraken \"the\" \u00e9\ud83d\ude00","voxelData":[{"id":7,"voxelData":[)"
        R"({"active":false,"\u0055V":[{"y":0.5,"x":0.1,"w":[1,{"deep":[null,true]}]}],"Position":{"z":0,"y":-1,"x":0.88},)"
        R"("ParentPosition":{"z":400,"x":-2,"y":2},"extra":{"a":[]},"active":true},)"
        R"({"UV":null,"active":null,"ParentPosition":null,"Position":{"x":1.5,"y":null}}],"more":-0.5e3}],"version":"2"})",
    };
    for (const char* text : documents) expectSameBits(read(text), expected);
}

TEST(MonsterDocument, MissingPartsReadAsDefaults) {
    EXPECT_EQ(read(R"({"voxelData":[]})").voxelData.size(), 0u) << "an empty monster is a monster";
    EXPECT_EQ(read("{}").voxelData.size(), 0u);
    // An empty object and a null in the chunk list each count as a chunk without voxels and are
    // not skipped, so three entries give three chunks.
    const MonsterData monster = read(R"({"voxelData":[{"voxelData":[{"UV":[{"x":0.25}]},{}]},{},null]})");
    ASSERT_EQ(monster.voxelData.size(), 3u);
    // The sizes are asserted because the lines below index into these lists.
    ASSERT_EQ(monster.voxelData[0].voxelData.size(), 2u);
    for (const VoxelData& voxel : monster.voxelData[0].voxelData) {
        EXPECT_FALSE(voxel.active) << "a voxel without \"active\" is inactive";
        EXPECT_EQ(voxel.ParentPosition, glm::vec3(0.0f));
    }
    // A UV with only x is kept and its y reads as 0; the entry is not dropped.
    EXPECT_EQ(monster.voxelData[0].voxelData[0].UV, (std::vector<glm::vec2>{{0.25f, 0.0f}}));
    EXPECT_TRUE(monster.voxelData[0].voxelData[1].UV.empty());
    EXPECT_EQ(monster.voxelData[0].voxelData[1].colorUV(), VoxelData::kDefaultUV) << "no UV draws the default colour";
}

TEST(MonsterDocument, NoTextIsNoDocumentAndNoFault) {
    for (std::string_view text : {"", " \n\t\r ", "\xEF\xBB\xBF"}) {
        // The error starts out filled, so the check below proves that the reader clears it. A
        // caller can then tell a blank text (no monster, no error) from a damaged one (no monster,
        // an error).
        MonsterDocumentError error{5, "stale"};
        EXPECT_FALSE(MonsterDocumentReader::read(text, &error).has_value());
        EXPECT_TRUE(error.empty());
    }
}

TEST(MonsterDocument, NumbersBeyondAFloatAreRefusedAndTinyOnesReadAsZero) {
    // Wraps a number as the x of a single voxel's position, so each case differs in that number
    // alone.
    const auto x = [](std::string_view number) {
        return R"({"voxelData":[{"voxelData":[{"Position":{"x":)" + std::string(number) + "}}]}]}";
    };
    // Too small even for a double, the value becomes zero and is not an error; the next check
    // wants the sign kept, so it compares bits, as -0 == 0 is true for floats.
    EXPECT_EQ(read(x("1e-400")).voxelData[0].voxelData[0].Position.x, 0.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read(x("-0.0000001e-400")).voxelData[0].voxelData[0].Position.x),
              std::bit_cast<std::uint32_t>(-0.0f));
    EXPECT_EQ(read(x("3.4028235e38")).voxelData[0].voxelData[0].Position.x, std::numeric_limits<float>::max());
    // 3.5e38 fits a double but not a float, 1e400 fits neither, and the last has an exponent too
    // long for any built-in integer, which must be refused and not wrap round.
    for (std::string_view big : {"3.5e38", "1e400", "-1e39", "0.00001e99999999999999999999"}) {
        MonsterDocumentError error;
        EXPECT_FALSE(MonsterDocumentReader::read(x(big), &error)) << big;
        // x("") ends in the six characters that close the objects and lists, so its size less 6 is
        // where the number starts: the error points at the whole number, not at a digit inside it.
        EXPECT_EQ(error.offset, x("").size() - 6) << big;
        EXPECT_NE(error.message.find("out of range"), std::string::npos) << error.message;
    }
}

TEST(MonsterDocument, DamagedDocumentsAreRefusedAtTheirFirstBadByte) {
    struct Case {
        std::string text;
        std::size_t offset;
        std::string message;
    };
    // Everything up to the value of `active`; its size is therefore the offset at which a wrong
    // value begins.
    const std::string voxel = R"({"voxelData":[{"voxelData":[{"active":)";
    // Offsets count bytes from 0. In {"v":01} the 0 at 5 is already a complete number, so the 1 at
    // 6 is the unexpected byte. The key v is unknown, yet its value is checked as strictly as a
    // known one. In the nesting case the outer object is level 1 and 1023 brackets fill level
    // 1024, so the bracket at 5 + 1023 is the first one too deep.
    const Case cases[] = {
        {R"({"voxelData":[)", 14, "unexpected end of text"},
        {R"({"voxelData":[{"voxelData":[]},]})", 31, "expected an object"},
        {R"({"voxelData":[],})", 16, "expected a key in quotes"},
        {R"({"voxelData" []})", 13, "expected ':' after a key"},
        {R"({"voxelData":[] "x":1})", 16, "expected ',' or '}'"},
        {R"({"voxelData":{}})", 13, "expected an array"},
        {R"([{"voxelData":[]}])", 0, "expected the document's object"},
        {R"({"voxelData":[]} x)", 17, "unexpected text after the document"},
        {voxel + "1}]}]}", voxel.size(), "expected true or false"},
        {voxel + "True}]}]}", voxel.size(), "expected true or false"},
        {R"({"v":01})", 6, "expected ',' or '}'"},
        {R"({"v":1.})", 7, "expected a digit after '.'"},
        {R"({"v":1e})", 7, "expected a digit in the exponent"},
        {R"({"v":+1})", 5, "expected a value"},
        {R"({"v":NaN})", 5, "expected a value"},
        {R"({"v":"a\x"})", 7, "unknown escape in a string"},
        {R"({"v":"\ud800"})", 6, "unpaired surrogate in a string"},
        {"{\"v\":\"a\x01\"}", 7, "control character in a string"},
        {"{\"v\xC0\xAF\":1}", 3, "invalid UTF-8 in a string"},
        {R"({"v":"abc)", 9, "unterminated string"},
        {"{\"v\":" + std::string(2000, '[') + std::string(2000, ']') + "}", 5 + 1023, "nesting deeper than 1024 levels"},
    };
    for (const Case& c : cases) {
        MonsterDocumentError error;
        EXPECT_FALSE(MonsterDocumentReader::read(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error.message, c.message) << c.text;
        EXPECT_EQ(error.offset, c.offset) << c.text;
    }
}

TEST(MonsterDocument, TheWriterRefusesNumbersJsonCannotHold) {
    // JSON has no notation for NaN or infinity, so the writer throws and no text comes back that a
    // reader would refuse.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        const MonsterData monster({MonsterDataVoxel({VoxelData({bad, 0, 0}, {0, 0, 0}, {}, true)})});
        EXPECT_THROW(MonsterDocumentWriter::write(monster), std::invalid_argument);
    }
}

} // namespace

namespace {

using Stream = Quirn::Common::MonsterDocumentReader::Stream;

// What a caller streaming the document ends up with (dropping chunks when told to restart).
std::optional<MonsterData> streamAll(std::string_view text, MonsterDocumentError& error) {
    Stream stream(text);
    MonsterData monster;
    MonsterDataVoxel chunk;
    for (;;) {
        const Stream::Step step = stream.next(chunk);
        // The restart has to be taken before the step is acted on. One step can carry both the
        // restart and the first chunk of the new list, which must survive the clearing, and a list
        // replaced by null brings a restart with no chunk after it.
        if (stream.takeRestart()) monster.voxelData.clear();
        // Damage may show only after chunks were handed out, so a failure throws away what was
        // collected so far.
        if (step == Stream::Step::Failed) {
            error = stream.error();
            return std::nullopt;
        }
        if (step == Stream::Step::End) break;
        monster.voxelData.push_back(chunk);
    }
    // A blank text ends without a failure and leaves `error` untouched, which matches the reader's
    // answer of no monster and no error.
    if (stream.empty()) return std::nullopt;
    return monster;
}

TEST(MonsterDocumentStream, GivesTheChunksTheReaderGivesOneAtATime) {
    const std::string chunk = R"({"voxelData":[{"Position":{"x":1},"active":true}]})";
    // In the second text the stream gives two chunks, restarts and gives one more, so one remains.
    // The fourth gives two good chunks before it fails, and the fifth fails only on the text after
    // the document's end.
    const std::string documents[] = {
        MonsterDocumentWriter::write(awkwardMonster()),
        R"({"name":"x","voxelData":[)" + chunk + "," + chunk + R"(],"voxelData":[)" + chunk + "]}", // the last list wins
        R"({"voxelData":[)" + chunk + R"(],"voxelData":null})",
        R"({"voxelData":[)" + chunk + "," + chunk + R"(,{"voxelData":[{"active":tru}]}]})", // fails on the third
        R"({"voxelData":[]} x)",
        "  ",
    };
    for (const std::string& text : documents) {
        MonsterDocumentError readError, streamError;
        const auto read = MonsterDocumentReader::read(text, &readError);
        const auto streamed = streamAll(text, streamError);
        ASSERT_EQ(read.has_value(), streamed.has_value()) << text;
        EXPECT_EQ(readError.offset, streamError.offset) << text;
        EXPECT_EQ(readError.message, streamError.message) << text;
        if (read) expectSameBits(*read, *streamed);
    }
}

// A document of `chunks` chunks of `voxels` voxels each.
std::string documentOf(std::size_t chunks, std::size_t voxels) {
    // The text for one chunk is built once and repeated. documentOf(2, 1) gives two chunks of one
    // active voxel each, and the result ends in "]}", which the cases below cut off to append
    // more.
    std::string chunk = R"({"voxelData":[)";
    for (std::size_t v = 0; v < voxels; ++v) chunk += v ? R"(,{"active":true})" : R"({"active":true})";
    chunk += "]}";
    std::string text = R"({"voxelData":[)";
    for (std::size_t c = 0; c < chunks; ++c) text += (c ? "," : "") + chunk;
    return text + "]}";
}

TEST(MonsterDocument, MoreChunksOrVoxelsThanTheGameBuildsAreRefusedAtTheFirstOnePast) {
    constexpr std::size_t kChunks = MonsterDocumentReader::kMaxChunks;
    constexpr std::size_t kVoxelsEach = MonsterDocumentReader::kMaxVoxels / 16;
    // If the bound did not divide by 16, the full document would fall short of it and one more
    // voxel would still be accepted.
    static_assert(kVoxelsEach * 16 == MonsterDocumentReader::kMaxVoxels);
    const std::string oneVoxelChunk = R"({"voxelData":[{"active":true}]})";
    struct Case {
        std::string what;
        std::string text;
        std::string message; // empty: the document reads
        std::size_t offset = 0;
    };
    // Each document reaches one bound and stays well inside the other: 4096 chunks hold only 4096
    // voxels, and 16 chunks of 6250 voxels make the 100000.
    const std::string mostChunks = documentOf(kChunks, 1);
    const std::string mostVoxels = documentOf(16, kVoxelsEach);
    // Cutting "]}" puts the comma at size - 2 and the extra chunk at size - 1, the offset both
    // errors report. For the extra voxel this is the start of its chunk, not of the voxel itself.
    // The last case cuts only "}" and adds a second list: 4097 chunks in the text, but only the
    // one in the last list counts.
    const Case cases[] = {
        {"as many chunks as the game builds", mostChunks, ""},
        {"one chunk more", mostChunks.substr(0, mostChunks.size() - 2) + "," + oneVoxelChunk + "]}",
         "more than 4096 chunks, more than the game builds into one monster", mostChunks.size() - 1},
        {"as many voxels as the game builds", mostVoxels, ""},
        {"one voxel more", mostVoxels.substr(0, mostVoxels.size() - 2) + "," + oneVoxelChunk + "]}",
         "more than 100000 voxels, more than the game builds into one monster", mostVoxels.size() - 1},
        // The last of repeated lists wins, so only it counts.
        {"two lists, each within the bound", mostChunks.substr(0, mostChunks.size() - 1) + R"(,"voxelData":[)" + oneVoxelChunk + "]}", ""},
    };
    for (const Case& c : cases) {
        // Both ways of reading must apply the bounds alike, so each text goes through the reader
        // and then the stream, with a new error each time.
        for (const bool streamed : {false, true}) {
            MonsterDocumentError error;
            const auto monster = streamed ? streamAll(c.text, error) : MonsterDocumentReader::read(c.text, &error);
            EXPECT_EQ(monster.has_value(), c.message.empty()) << c.what << (streamed ? ", streamed" : "");
            EXPECT_EQ(error.message, c.message) << c.what << (streamed ? ", streamed" : "");
            // Documents that read leave the offset at its default, so it is compared only where a
            // refusal is expected.
            if (!c.message.empty()) {
                EXPECT_EQ(error.offset, c.offset) << c.what;
            }
        }
    }
}

} // namespace
