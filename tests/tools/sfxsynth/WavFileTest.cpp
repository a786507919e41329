/*
 * Encodes float samples as WAV bytes and reads them back with the separate helpers of
 * WavReading.h. One group checks the header fields for several lengths, another the conversion of
 * single samples, and the last that saving writes exactly the encoded bytes.
 */
#include "tools/sfxsynth/WavFile.h"

#include "WavReading.h"

#include <gtest/gtest.h>

namespace sfxsynth {
namespace {

using wav::readTag;
using wav::readU16;
using wav::readU32;

// The parameter is the number of samples to encode.
class WavHeader : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WavHeader, DescribesSixteenBitMonoAndMatchesTheDataLength) {
    const std::vector<float> samples(GetParam(), 0.25f);
    const std::vector<std::uint8_t> bytes = WavFile::encode(samples, 44100);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);

    ASSERT_EQ(bytes.size(), 44u + dataBytes);
    EXPECT_EQ(readTag(bytes, 0), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 3 samples make a
    // file of 50 bytes and a value of 42.
    EXPECT_EQ(readU32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(readTag(bytes, 8), "WAVE");
    EXPECT_EQ(readTag(bytes, 12), "fmt ");
    EXPECT_EQ(readU32(bytes, 16), 16u);    // PCM format chunk size
    EXPECT_EQ(readU16(bytes, 20), 1u);     // integer PCM
    EXPECT_EQ(readU16(bytes, 22), 1u);     // mono
    EXPECT_EQ(readU32(bytes, 24), 44100u); // sample rate
    EXPECT_EQ(readU32(bytes, 28), 88200u); // bytes per second
    EXPECT_EQ(readU16(bytes, 32), 2u);     // block align
    EXPECT_EQ(readU16(bytes, 34), 16u);    // bits per sample
    EXPECT_EQ(readTag(bytes, 36), "data");
    EXPECT_EQ(readU32(bytes, 40), dataBytes);
}

// Zero samples must still give a complete header with a data length of 0.
INSTANTIATE_TEST_SUITE_P(SampleCounts, WavHeader, ::testing::Values(0u, 1u, 3u, 44100u));

TEST(WavFile, ConvertsSamplesToSignedSixteenBitAndClipsOutOfRange) {
    struct Case {
        float sample;
        std::int16_t pcm;
    };
    // The scale is 32767 on both sides, so -1 becomes -32767 and not -32768. Half of it, 16383.5,
    // is rounded away from zero to 16384, and values beyond the range stop at the ends instead of
    // wrapping.
    const Case cases[] = {{0.0f, 0},         {1.0f, 32767},     {-1.0f, -32767}, {0.5f, 16384},
                          {-0.5f, -16384},  {1.7f, 32767},     {-4.0f, -32767}, {1.0f / 32767.0f, 1}};
    std::vector<float> samples;
    for (const Case& c : cases) samples.push_back(c.sample);

    const std::vector<std::int16_t> pcm = wav::pcmSamples(WavFile::encode(samples, 44100));

    // Indexing both lists below relies on equal lengths.
    ASSERT_EQ(pcm.size(), std::size(cases));
    for (std::size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(pcm[i], cases[i].pcm) << "sample " << cases[i].sample;
}

TEST(WavFile, SavesTheEncodedBytesAndReportsAFolderThatDoesNotExist) {
    const std::vector<float> samples = {0.1f, -0.2f, 0.3f};
    const auto path = std::filesystem::temp_directory_path() / "sfxsynth_wavfile_test.wav";

    ASSERT_TRUE(WavFile::save(path, samples, 22050));
    EXPECT_EQ(wav::fileBytes(path), WavFile::encode(samples, 22050));
    std::filesystem::remove(path);

    // Saving does not create missing folders; it returns false.
    EXPECT_FALSE(WavFile::save(path.parent_path() / "no_such_folder_for_sfxsynth" / "x.wav", samples, 44100));
}

} // namespace
} // namespace sfxsynth
