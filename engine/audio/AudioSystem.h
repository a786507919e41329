#pragma once
// The world's sound output: owns the device and every voice that plays on it.
// Installed by whoever sets up the world; AudioSource components install one with the default
// output (AudioSystem::of) when they find none.
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace engine {

enum class AudioOutput {
    SystemDefault, // the machine's sound device; silent when it cannot be opened
    Silent,        // no device: every call works, voices only keep time
    Loopback,      // renders the mix into memory through renderLoopback() (tests)
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(AudioOutput output = AudioOutput::SystemDefault, int loopbackSampleRate = 44100);
    ~AudioSystem() override;

    // The world's audio system, installed with the default output when it has none.
    static AudioSystem& of(World& world);

    // The output in use: SystemDefault or Loopback fall back to Silent when their device fails.
    AudioOutput output() const { return output_; }
    bool isSilent() const { return output_ == AudioOutput::Silent; }

    // 0 when the voice could not start (nothing to play, too many voices, a device error).
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void change(VoiceId voice, const VoiceSettings& settings);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    std::size_t voiceCount() const;

    // Loopback output: the next `frames` sample frames of the mix, interleaved stereo floats
    // (left, right, left, ...). Rendering is what moves the loopback device's time on.
    // Other outputs give silence.
    std::vector<float> renderLoopback(int frames);
    int sampleRate() const;

    // Advances the silent output's clock by the frame's real time and releases ended voices.
    void update(float deltaTime) override;

private:
    AudioOutput output_;
    std::unique_ptr<AudioBackend> backend_;
    VoiceId lastVoice_ = 0;
};

} // namespace engine
