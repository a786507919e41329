// With no sound device every call still works and voices keep the time they would sound.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include "AudioTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// At 1000 Hz mono one sample lasts one millisecond, so 0.45 s becomes 450 samples. The constant
// value 100 does not matter, as these tests measure time and voices, not loudness.
std::shared_ptr<AudioClip> clipOf(double seconds) {
    PcmSound sound{1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 100)};
    return std::make_shared<AudioClip>("beep", std::move(sound));
}

class SilentAudio : public testing::Test {
protected:
    AudioSource& source(std::shared_ptr<AudioClip> clip) {
        auto& made = GameObject::create("speaker").addComponent<AudioSource>();
        made.setClip(std::move(clip));
        return made;
    }
    // Frames of 0.1 s until the source stops (at most 100).
    int framesUntilQuiet(const AudioSource& speaker) {
        int frames = 0;
        while (speaker.isPlaying() && frames < 100) {
            world.frame(0.1);
            ++frames;
        }
        return frames;
    }

    // Must be declared before audio, whose initializer adds the system to this world.
    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
};

} // namespace

TEST_F(SilentAudio, APlayEndsAfterTheClipLengthOverPitch) {
    struct Case {
        double seconds;
        float pitch;
        int frames; // of 0.1 s
    };
    // The time to sound is length over pitch, rounded up to whole frames: 0.45 / 1.0 needs a fifth
    // frame, 0.45 / 1.5 is 0.3 s or 3 frames, and 1.0 / 0.5 is 2 s or 20 frames.
    for (const Case c : {Case{0.45, 1.0f, 5}, Case{0.45, 1.5f, 3}, Case{1.0, 0.5f, 20}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch);
        auto& speaker = source(clipOf(c.seconds));
        speaker.setPitch(c.pitch);
        speaker.play();
        EXPECT_TRUE(speaker.isPlaying());
        EXPECT_EQ(framesUntilQuiet(speaker), c.frames);
    }
}

TEST_F(SilentAudio, TimeScaleDoesNotStretchASound) {
    // With game time frozen, the 0.3 s clip must still end after three frames of 0.1 s, so voices
    // run on unscaled time.
    Time::setTimeScale(0.0f);
    auto& speaker = source(clipOf(0.3));
    speaker.play();
    EXPECT_EQ(framesUntilQuiet(speaker), 3);
}

TEST_F(SilentAudio, APitchChangeMidwayChangesTheRemainingTime) {
    auto& speaker = source(clipOf(1.0));
    speaker.play();
    world.frame(0.1);
    world.frame(0.1);              // 0.2 s of the clip played
    speaker.setPitch(4.0f);        // 0.8 s left of clip → 0.2 s of real time
    EXPECT_EQ(framesUntilQuiet(speaker), 2);
}

TEST_F(SilentAudio, ALoopPlaysUntilStoppedAndOneShotsCountAsPlaying) {
    auto& speaker = source(clipOf(0.2));
    speaker.setLoop(true);
    speaker.play();
    // One second in all, five times the length of the 0.2 s clip, so a sound that did not loop
    // would have ended.
    for (int i = 0; i < 10; ++i) world.frame(0.1);
    EXPECT_TRUE(speaker.isPlaying());
    speaker.stop();
    EXPECT_FALSE(speaker.isPlaying());

    speaker.playOneShot(clipOf(0.2));
    speaker.playOneShot(clipOf(0.45));
    EXPECT_EQ(audio.voiceCount(), 2u);
    world.frame(0.1);
    world.frame(0.1);
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(speaker.isPlaying()) << "the longer shot still sounds";
    // The longer shot has 0.45 - 0.2 = 0.25 s left, which takes three more frames.
    EXPECT_EQ(framesUntilQuiet(speaker), 3);
}

TEST_F(SilentAudio, DisablingStopsAndPlayOnAwakePlaysOnEachEnable) {
    auto& speaker = source(clipOf(5.0));
    speaker.setLoop(true);
    speaker.play();
    speaker.gameObject().setActive(false);
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);

    LogCapture capture;
    // The object is still inactive here, so the call starts nothing and leaves a warning in the
    // log.
    speaker.play();
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "cannot play while disabled"));

    // Set while the object is inactive, so the activation on the next line is what starts the
    // sound. Switching the component off and on below must start it again.
    speaker.setPlayOnAwake(true);
    speaker.gameObject().setActive(true);
    EXPECT_TRUE(speaker.isPlaying());
    speaker.setEnabled(false);
    EXPECT_FALSE(speaker.isPlaying());
    speaker.setEnabled(true);
    EXPECT_TRUE(speaker.isPlaying());
}

TEST_F(SilentAudio, NothingToPlayIsHarmless) {
    // A source without a clip must take each of these calls and stay quiet, both for play() and
    // for a null one-shot.
    auto& speaker = source(nullptr);
    speaker.play();
    speaker.playOneShot(nullptr);
    speaker.setVolume(3.0f);
    speaker.stop();
    EXPECT_FALSE(speaker.isPlaying());
}
