// The mix as OpenAL renders it through its loopback device: no sound card, exact numbers.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include "AudioTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using audio_test::leftFrequency;
using audio_test::leftPeak;

namespace {

class LoopbackAudio : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(audio.output(), AudioOutput::Loopback); }

    AudioSource& speaker(float pitch, float volume) {
        auto& source = GameObject::create("speaker").addComponent<AudioSource>();
        source.setClip(tone);
        source.setLoop(true);
        source.setPitch(pitch);
        source.setVolume(volume);
        return source;
    }
    // Renders past the mixer's start-up, then a whole second to measure.
    std::vector<float> settledSecond() {
        audio.renderLoopback(audio.sampleRate() / 10);
        return audio.renderLoopback(audio.sampleRate());
    }

    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(AudioOutput::Loopback));
    std::shared_ptr<AudioClip> tone = audio_test::tone(440.0, 0.4);
};

} // namespace

TEST_F(LoopbackAudio, PitchScalesFrequencyAndVolumeScalesAmplitude) {
    auto& reference = speaker(1.0f, 1.0f);
    reference.play();
    const float referencePeak = leftPeak(settledSecond());
    ASSERT_GT(referencePeak, 0.1f);
    reference.stop();

    struct Case {
        float pitch, volume;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{1.15f, 1.0f}, Case{1.0f, 0.5f}, Case{1.15f, 0.5f}, Case{1.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " volume " << c.volume);
        auto& source = speaker(c.pitch, c.volume);
        source.play();
        const auto mix = settledSecond();
        // OpenAL quantises the pitch step to 1/4096, well inside the tolerance.
        EXPECT_NEAR(leftFrequency(mix, audio.sampleRate()), 440.0 * c.pitch, 440.0 * c.pitch * 0.002);
        EXPECT_NEAR(leftPeak(mix) / referencePeak, c.volume, 0.01);
        source.stop();
    }
}

TEST_F(LoopbackAudio, SettingsReachASoundAlreadyPlaying) {
    auto& source = speaker(1.0f, 1.0f);
    source.play();
    const float before = leftPeak(settledSecond());
    source.setPitch(1.15f);
    source.setVolume(0.5f);
    const auto after = settledSecond();
    EXPECT_NEAR(leftFrequency(after, audio.sampleRate()), 506.0, 1.0);
    EXPECT_NEAR(leftPeak(after) / before, 0.5, 0.01);
}

TEST_F(LoopbackAudio, OneShotsOverlapButPlayRestarts) {
    auto& source = speaker(1.0f, 1.0f);
    source.play();
    const float single = leftPeak(settledSecond());
    source.play(); // restarts: still one voice
    EXPECT_NEAR(leftPeak(settledSecond()) / single, 1.0, 0.01);
    EXPECT_EQ(audio.voiceCount(), 1u);
    source.stop();

    // Started within the same render step, two shots of the same tone add up sample for sample.
    source.playOneShot(tone, 1.0f);
    source.playOneShot(tone, 0.5f);
    const auto both = audio.renderLoopback(audio.sampleRate() / 2);
    EXPECT_NEAR(leftPeak(both) / single, 1.5, 0.02);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(leftPeak(settledSecond()), 1e-4f);
}

TEST_F(LoopbackAudio, AClipEndsAfterItsLengthOverPitch) {
    auto& source = speaker(2.0f, 1.0f);
    source.setLoop(false);
    source.play();
    audio.renderLoopback(audio.sampleRate() * 4 / 10); // 0.8 s of a 1 s clip at double speed
    EXPECT_TRUE(source.isPlaying());
    audio.renderLoopback(audio.sampleRate() * 2 / 10);
    EXPECT_FALSE(source.isPlaying());
}
