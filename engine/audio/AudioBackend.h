#pragma once
// Where voices actually sound: an OpenAL device (real or loopback) or nothing at all.
// The AudioSystem hands out voice ids and keeps the backend behind them.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

using VoiceId = std::uint64_t; // 0 is "no voice"

struct VoiceSettings {
    float volume = 1.0f; // linear gain; above 1 amplifies
    float pitch = 1.0f;  // playback rate; also shortens or stretches the sound
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // False when the voice could not start (no free voice, a device error); that is logged.
    virtual bool start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void change(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Real seconds went by (frames of the game); voices that ended are released.
    virtual void advance(double seconds) = 0;
    virtual std::size_t voiceCount() const = 0;
    // Interleaved stereo samples for `frames` sample frames; only a loopback device renders.
    virtual std::vector<float> render(int frames) { return std::vector<float>(static_cast<std::size_t>(frames) * 2, 0.0f); }
    virtual int sampleRate() const { return 44100; }
};

} // namespace engine
