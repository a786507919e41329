#pragma once
// Voices on an OpenAL device: the system's default output, or a loopback device that renders the mix
// into memory on request (no sound card needed; tests measure what it renders).
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    enum class Device { SystemDefault, Loopback };

    // nullptr (logged) when the device or its context cannot be made.
    static std::unique_ptr<OpenAlBackend> open(Device device, int loopbackSampleRate = 44100);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void change(VoiceId voice, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(double seconds) override;
    std::size_t voiceCount() const override;
    std::vector<float> render(int frames) override;
    int sampleRate() const override;

    // More voices than this at once is a runaway caller; further starts are refused.
    static constexpr std::size_t maximumVoices = 64;

private:
    struct State;
    explicit OpenAlBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace engine
