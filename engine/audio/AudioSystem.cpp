/*
 * Hands out voice ids and forwards the work to one backend chosen at construction. The constructor
 * guarantees that a backend exists, so the other methods use it unchecked. Ended voices are
 * released through update, which passes on the frame's unscaled time.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"

namespace engine {

AudioSystem::AudioSystem(AudioOutput output, int loopbackSampleRate) : output_(output) {
    if (output != AudioOutput::Silent) {
        const auto device = output == AudioOutput::Loopback ? OpenAlBackend::Device::Loopback : OpenAlBackend::Device::SystemDefault;
        backend_ = OpenAlBackend::open(device, loopbackSampleRate);
    }
    // Reached both when silence was requested and when the device failed to open; output_ is
    // rewritten so that isSilent reports what is really in use.
    if (!backend_) {
        backend_ = std::make_unique<SilentBackend>();
        output_ = AudioOutput::Silent;
    }
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::of(World& world) {
    if (auto* installed = world.system<AudioSystem>()) return *installed;
    return world.addSystem(std::make_unique<AudioSystem>());
}

VoiceId AudioSystem::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    // Ids only count up and a failed start uses one too, so an old id held by a caller does not
    // come to mean a newer voice.
    const VoiceId voice = ++lastVoice_;
    return backend_->start(voice, clip, settings) ? voice : 0;
}

void AudioSystem::change(VoiceId voice, const VoiceSettings& settings) {
    if (voice) backend_->change(voice, settings);
}

void AudioSystem::stop(VoiceId voice) {
    if (voice) backend_->stop(voice);
}

bool AudioSystem::isPlaying(VoiceId voice) const { return voice && backend_->isPlaying(voice); }

std::size_t AudioSystem::voiceCount() const { return backend_->voiceCount(); }

std::vector<float> AudioSystem::renderLoopback(int frames) { return backend_->render(frames); }

int AudioSystem::sampleRate() const { return backend_->sampleRate(); }

void AudioSystem::update(float) {
    // Sound runs on real time: a paused game (time scale 0) still lets a playing sound finish.
    const double realDelta = World::hasCurrent() ? World::current().clock().unscaledDeltaTime : 0.0;
    backend_->advance(realDelta);
}

} // namespace engine
