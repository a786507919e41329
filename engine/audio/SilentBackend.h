#pragma once
// No sound device: voices only keep time, so isPlaying() turns false when a sound would have ended.
#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace engine {

class SilentBackend : public AudioBackend {
public:
    bool start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void change(VoiceId voice, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    bool isPlaying(VoiceId voice) const override { return voices_.contains(voice); }
    void advance(double seconds) override;
    std::size_t voiceCount() const override { return voices_.size(); }

private:
    struct Voice {
        double clipLength = 0; // seconds at pitch 1
        double position = 0;   // seconds into the clip
        VoiceSettings settings;
    };
    std::unordered_map<VoiceId, Voice> voices_;
};

} // namespace engine
