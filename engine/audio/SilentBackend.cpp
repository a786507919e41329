/*
 * Simulates playback with a clock: start records a clip's length, advance moves each position and
 * erases finished voices, and being in the map is what counts as playing.
 */
#include "engine/audio/SilentBackend.h"

#include <cmath>

namespace engine {

bool SilentBackend::start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    voices_[voice] = Voice{clip->lengthSeconds(), 0.0, settings};
    return true;
}

void SilentBackend::change(VoiceId voice, const VoiceSettings& settings) {
    if (auto found = voices_.find(voice); found != voices_.end()) found->second.settings = settings;
}

void SilentBackend::advance(double seconds) {
    if (seconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        voice.position += seconds * voice.settings.pitch;
        // A looping 2 s clip at 1.9 s, advanced by 0.5 s, wraps to 0.4 s. Zero length is left out
        // because fmod by zero gives NaN.
        if (voice.settings.loop && voice.clipLength > 0) voice.position = std::fmod(voice.position, voice.clipLength);
        const bool ended = !voice.settings.loop && voice.position >= voice.clipLength;
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

} // namespace engine
