/*
 * Checks the three ways to get an AudioClip: loading a content path, reading WAV bytes held in
 * memory, and constructing from decoded samples. The first test reads the real content folder,
 * while the second moves the shared content root to a temporary one and has to put it back.
 */
#include "engine/audio/AudioClip.h"

#include "AudioTestSupport.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using engine::AudioClip;

TEST(AudioClip, EveryShippedSoundLoadsAs16BitMonoAt44100) {
    const auto folder = engine::Resources::contentRoot() / "sounds";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        const std::string path = "@sounds/" + entry.path().filename().string();
        const auto clip = AudioClip::load(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_EQ(clip->name(), entry.path().stem().string());
        EXPECT_EQ(clip->sampleRate(), 44100) << path;
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_GT(clip->lengthSeconds(), 0.01) << path;
        // Compares the pointers, not the contents: a second load must hand back the same clip
        // object.
        EXPECT_EQ(AudioClip::load(path), clip) << "loaded once per path";
        ++count;
    }
    // An empty folder would skip the loop and let the test pass without checking a sound.
    EXPECT_GT(count, 0);
}

TEST(AudioClip, AMalformedOrMissingFileIsAnErrorNamingIt) {
    const auto root = std::filesystem::temp_directory_path() / ("wakefire-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "broken.wav") << "RIFF....WAVEnot really";
    engine::Resources::setContentRoot(root);
    engine::LogCapture capture;

    EXPECT_FALSE(AudioClip::load("@sounds/broken.wav"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "sounds/broken.wav"));
    EXPECT_FALSE(AudioClip::load("@sounds/absent.wav"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "sounds/absent.wav"));
    EXPECT_FALSE(AudioClip::fromWav("inline", "nonsense"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Sound 'inline' cannot be read"));

    // Without this, later tests in the process would look for content in the folder deleted on the
    // next line.
    engine::Resources::setContentRoot({});
    std::filesystem::remove_all(root);
}

TEST(AudioClip, LengthFollowsFramesNotSamples) {
    // 4000 samples in two channels make 2000 frames, and 2000 / 8000 Hz is 0.25 s; counting
    // samples would give 0.5 s.
    engine::PcmSound stereo{8000, 2, std::vector<std::int16_t>(8000 * 2 / 4)};
    const AudioClip clip("stereo", stereo);
    EXPECT_EQ(clip.frameCount(), 2000u);
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 0.25);
    // Three samples cannot be split into whole stereo frames, so the constructor refuses them.
    EXPECT_THROW(AudioClip("odd", engine::PcmSound{8000, 2, std::vector<std::int16_t>(3)}), std::invalid_argument);
}
