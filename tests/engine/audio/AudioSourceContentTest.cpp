// An AudioSource written in a content document: its fields, its clip asset and play-on-awake.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include "engine/content/ErrorContext.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AudioSourceContent, ATemplateSourceLoadsItsClipAndPlaysOnAwake) {
    World world;
    // The audio system joins the world before the source is instantiated, so the voice started on
    // awake has a system to be counted in.
    auto& audio = world.addSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
    ErrorContext errors(ReadMode::Strict, "speaker.json");
    const auto speaker = Template::parse(R"({"root": {"name": "speaker", "components": [
        {"type": "AudioSource", "clip": "@sounds/coin.wav", "volume": 1.25, "pitch": 1.1,
         "loop": false, "playOnAwake": true}]}})",
                                         errors);
    ASSERT_TRUE(speaker) << errors.message();

    auto& source = *instantiate(*speaker).getComponent<AudioSource>();
    ASSERT_TRUE(source.clip());
    EXPECT_EQ(source.clip()->name(), "coin");
    // A volume above 1 is kept as written, not clamped.
    EXPECT_FLOAT_EQ(source.volume(), 1.25f);
    EXPECT_FLOAT_EQ(source.pitch(), 1.1f);
    // The test neither calls play() nor runs a frame, so the sound can only come from playOnAwake
    // during instantiation.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 1u);
}
