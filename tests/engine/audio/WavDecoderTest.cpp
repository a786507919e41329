/*
 * Feeds WavDecoder byte strings assembled from the chunk helpers and checks either the decoded
 * samples or the reason for refusal. The first tests cover accepted input: 16-bit, 8-bit, extra
 * chunks and the extensible header. The parameterized suite then runs a table of malformed inputs
 * through one test body, which looks for a piece of text in the error message.
 */
#include "engine/audio/WavDecoder.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

using engine::WavDecoder;
using namespace audio_test;

TEST(WavDecoder, Reads16BitMono) {
    // The two extremes of the 16-bit range would expose a slip in sign or byte order.
    const auto sound = WavDecoder::decode(riff(fmtChunk({}) + chunk("data", samples16({0, 1000, -32768, 32767}))));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 44100);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{0, 1000, -32768, 32767}));
}

TEST(WavDecoder, Widens8BitUnsignedStereoAroundItsMidpoint) {
    const std::string data{'\x80', '\xFF', '\x00', '\x81'};
    const auto sound = WavDecoder::decode(riff(fmtChunk({.channels = 2, .sampleRate = 22050, .bitsPerSample = 8}) + chunk("data", data)));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->sampleRate, 22050);
    // Each byte becomes (value - 128) * 256: 0x80 gives 0, 0xFF gives 127 * 256, 0x00 gives -128 *
    // 256 and 0x81 gives 256.
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 256}));
}

TEST(WavDecoder, SkipsOtherChunksWithTheirPaddingAndDropsAPartialFrame) {
    // An odd-sized chunk is followed by a pad byte; three data bytes hold one whole 16-bit sample.
    const std::string bytes = riff(chunk("LIST", "abc") + fmtChunk({}) + chunk("junk", "x") +
                                   chunk("data", samples16({42}) + std::string(1, '\x07')));
    const auto sound = WavDecoder::decode(bytes);
    ASSERT_TRUE(sound);
    // The data bytes are 2A 00 07: the first two make 42 and the third, half a sample, is dropped.
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{42}));
}

TEST(WavDecoder, ReadsTheExtensibleHeaderOfPcm) {
    // Cuts off the 8 bytes of chunk id and size, leaving the 16-byte body to extend. The additions
    // bring it to 40 bytes, and chunk() below writes a fresh size for it.
    std::string fmt = fmtChunk({.format = 0xFFFE}).substr(8);
    putU16(fmt, 22);    // extension size
    putU16(fmt, 16);    // valid bits
    putU32(fmt, 4);     // channel mask
    putU16(fmt, 1);     // sub-format GUID begins with the PCM tag
    fmt += std::string(14, '\0');
    const auto sound = WavDecoder::decode(riff(chunk("fmt ", fmt) + chunk("data", samples16({-5, 5}))));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples.size(), 2u);
}

// The name becomes part of the test name, so it must be unique and alphanumeric; the reason needs
// to be just a part of the error text.
struct MalformedCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

class WavDecoderRejects : public testing::TestWithParam<MalformedCase> {};

TEST_P(WavDecoderRejects, WithAReason) {
    std::string error;
    EXPECT_FALSE(WavDecoder::decode(GetParam().bytes, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

const std::string someSamples = chunk("data", samples16({1, 2, 3, 4}));

std::string truncatedData() {
    std::string bytes = riff(fmtChunk({}) + someSamples);
    // Leaves 5 of the 8 data bytes that the chunk header still declares.
    bytes.resize(bytes.size() - 3);
    return bytes;
}

// Rows start from valid pieces and spoil one thing, so the reason found is the one meant;
// WrongBlockAlign, for example, states 4 where 16-bit mono needs 2. OtherRiff passes its length of
// 12 because the literal holds zero bytes, at which the string would otherwise end.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavDecoderRejects,
    testing::Values(MalformedCase{"Empty", "", "not a RIFF/WAVE"},
                    MalformedCase{"OtherRiff", std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF/WAVE"},
                    MalformedCase{"FloatSamples", riff(fmtChunk({.format = 3, .bitsPerSample = 32}) + someSamples), "integer PCM"},
                    MalformedCase{"TwentyFourBits", riff(fmtChunk({.bitsPerSample = 24}) + someSamples), "8- or 16-bit"},
                    MalformedCase{"ThreeChannels", riff(fmtChunk({.channels = 3}) + someSamples), "mono or stereo"},
                    MalformedCase{"ZeroRate", riff(fmtChunk({.sampleRate = 0}) + someSamples), "sample rate"},
                    MalformedCase{"WrongBlockAlign", riff(fmtChunk({.blockAlign = 4}) + someSamples), "block alignment"},
                    MalformedCase{"ShortFmt", riff(chunk("fmt ", "abcd") + someSamples), "too short"},
                    MalformedCase{"DataBeforeFmt", riff(someSamples + fmtChunk({})), "before the fmt"},
                    MalformedCase{"DataPastTheEnd", truncatedData(), "past the end"},
                    MalformedCase{"NoData", riff(fmtChunk({})), "no data chunk"},
                    MalformedCase{"NoFmt", riff(chunk("LIST", "ab")), "no fmt chunk"},
                    MalformedCase{"NoSamples", riff(fmtChunk({}) + chunk("data", "")), "no samples"}),
    [](const auto& info) { return std::string(info.param.name); });
