#pragma once
// A component that plays clips: one main voice (play/stop) and any number of overlapping one-shots.
// Voice settings change live: a new volume or pitch reaches the sounds already playing.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

template <class T> class Fields;
class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume); // may exceed 1: the sound is amplified
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Plays the clip each time the source becomes enabled and active.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning (restarting it if it already plays).
    void play();
    // Plays a clip over whatever already sounds, at volume × volumeScale; never loops.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    // True while the clip or any one-shot is still sounding.
    bool isPlaying() const;

    static void describe(Fields<AudioSource>& fields);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    AudioSystem* audio() const;   // installs one when the world has none
    AudioSystem* existing() const; // never installs (teardown paths)
    bool canPlay(const char* what) const;
    VoiceSettings mainSettings() const { return {volume_, pitch_, loop_}; }
    void applySettings();
    void forgetEndedOneShots();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    VoiceId mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
