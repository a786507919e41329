/*
 * Plays sounds for a game object while holding only voice ids; the voices themselves belong to the
 * world's AudioSystem. Starting a sound installs that system if the world has none, whereas
 * stopping, querying and changing settings only look for an existing one. Setters store the value
 * and push it to the live voices at once, and disabling or destroying the component silences them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_COMPONENT(engine::AudioSource, "AudioSource");

void AudioSource::describe(Fields<AudioSource>& fields) {
    fields.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

AudioSystem* AudioSource::audio() const { return &AudioSystem::of(world()); }

AudioSystem* AudioSource::existing() const { return world().system<AudioSystem>(); }

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    applySettings();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    applySettings();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    applySettings();
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    log::warn("AudioSource on '{}': cannot {} while disabled or inactive", gameObject().name(), what);
    return false;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    AudioSystem* system = audio();
    // Stopping first keeps a restart from leaving the old voice sounding with its id lost. On the
    // first play the id is 0, which the system ignores.
    system->stop(mainVoice_);
    mainVoice_ = system->play(clip_, mainSettings());
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay("play a one-shot")) return;
    // Pruning on each new one-shot keeps the list from growing for as long as the source stays
    // enabled.
    forgetEndedOneShots();
    const VoiceId voice = audio()->play(std::move(clip), {volume_ * volumeScale, pitch_, false});
    // The scale is kept beside the id so that applySettings can recompute the gain: volume 0.5
    // with scale 0.8 starts at 0.4, and raising the volume to 1 later gives 0.8.
    if (voice) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::stop() {
    AudioSystem* system = existing();
    if (system) {
        system->stop(mainVoice_);
        for (const OneShot& shot : oneShots_) system->stop(shot.voice);
    }
    mainVoice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* system = existing();
    if (!system) return false;
    if (system->isPlaying(mainVoice_)) return true;
    for (const OneShot& shot : oneShots_)
        if (system->isPlaying(shot.voice)) return true;
    return false;
}

void AudioSource::applySettings() {
    AudioSystem* system = existing();
    if (!system) return;
    system->change(mainVoice_, mainSettings());
    for (const OneShot& shot : oneShots_) system->change(shot.voice, {volume_ * shot.volumeScale, pitch_, false});
}

void AudioSource::forgetEndedOneShots() {
    const AudioSystem* system = existing();
    // Without a system no voice can be sounding, so every entry goes.
    std::erase_if(oneShots_, [system](const OneShot& shot) { return !system || !system->isPlaying(shot.voice); });
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

} // namespace engine
