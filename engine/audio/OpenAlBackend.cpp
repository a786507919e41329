/*
 * Plays each voice as one OpenAL source on a device and context owned by the backend's State. A
 * start uploads the clip's samples on first use, caches that buffer by clip id and attaches it to
 * a new source. Voices hold their clip strongly and cached buffers hold it weakly, so a buffer
 * outlives every voice using it and is deleted after the clip is gone. Calls that reach OpenAL
 * first make this backend's context current, and advance does the regular clean-up.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
// A context has to stop being current before it can be destroyed, so it is detached first.
struct ContextDestroyer {
    void operator()(ALCcontext* context) const {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};
using DeviceHandle = std::unique_ptr<ALCdevice, DeviceCloser>;
using ContextHandle = std::unique_ptr<ALCcontext, ContextDestroyer>;

// Loopback is an OpenAL extension, so its functions are looked up at run time. The render function
// is handed back through the reference and is meant for use only when the returned device is not
// null.
DeviceHandle openLoopback(int sampleRate, LPALCRENDERSAMPLESSOFT& render) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::error("Audio: OpenAL has no loopback device");
        return nullptr;
    }
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    if (!openDevice || !render || !supported) {
        log::error("Audio: the loopback functions are missing");
        return nullptr;
    }
    DeviceHandle device(openDevice(nullptr));
    if (!device) {
        log::error("Audio: the loopback device cannot be opened");
        return nullptr;
    }
    // Returning null here also closes the device, through the handle's deleter.
    if (!supported(device.get(), sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log::error("Audio: the loopback device cannot render float stereo at {} Hz", sampleRate);
        return nullptr;
    }
    return device;
}

// The AudioClip constructor admits only 1 or 2 channels, so whatever is not stereo is mono.
ALenum bufferFormat(const AudioClip& clip) { return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// OpenAL rejects a pitch of zero or less and clamps the gain to AL_MAX_GAIN, so both are prepared here.
void applySettings(ALuint source, const VoiceSettings& settings) {
    const float volume = std::max(0.0f, settings.volume);
    // The ceiling is raised before the gain is set, otherwise amplification would be cut off:
    // volume 2.5 sets both to 2.5, while 0.5 keeps the ceiling at 1.
    alSourcef(source, AL_MAX_GAIN, std::max(1.0f, volume));
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, std::max(0.01f, settings.pitch));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

} // namespace

struct OpenAlBackend::State {
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip; // keeps the buffer's clip alive while it sounds
    };
    // A cached upload. The weak reference lets the clip be freed while its buffer is cached, and
    // its expiry marks the buffer for deletion.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    // Members are destroyed in reverse order, so the context goes before the device it was created
    // on. Keep the device declared first.
    DeviceHandle device;
    ContextHandle context;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int sampleRate = 44100;
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<std::uint64_t, Buffer> buffers; // by clip id

    // Several worlds (and so several devices) can exist at once in tests: each call selects its own.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context.get()) alcMakeContextCurrent(context.get());
    }

    // Uploads a clip once and returns the same buffer for later voices. A failure gives 0 and is
    // not cached, so the next start tries again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto found = buffers.find(clip->id()); found != buffers.end()) return found->second.buffer;
        // Clears any earlier error, so that the check below sees only what this upload caused.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip->samples();
        // The size is in bytes, not samples: one second of stereo at 44100 Hz is 88200 samples, or
        // 176400 bytes.
        alBufferData(buffer, bufferFormat(*clip), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                     clip->sampleRate());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            log::error("Audio: cannot upload clip '{}' (OpenAL error {:#x})", clip->name(), error);
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers[clip->id()] = Buffer{clip, buffer};
        return buffer;
    }

    // Only a stopped source counts as ended. The state starts as stopped, so a query that writes
    // nothing also lets the voice be released.
    bool ended(const Voice& voice) const {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }

    void releaseEndedVoices() {
        std::erase_if(voices, [this](auto& entry) {
            if (!ended(entry.second)) return false;
            alDeleteSources(1, &entry.second.source);
            return true;
        });
    }

    // A voice in the map keeps its clip alive, so an expired clip means that no remaining source
    // has this buffer attached.
    void releaseUnusedBuffers() {
        std::erase_if(buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
    }

    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. Without a context nothing was created, as when open gives up early.
    ~State() {
        if (!context) return;
        makeCurrent();
        for (auto& [id, voice] : voices) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer.buffer);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(Device kind, int loopbackSampleRate) {
    auto state = std::make_unique<State>();
    if (kind == Device::Loopback) {
        state->device = openLoopback(loopbackSampleRate, state->renderSamples);
        if (!state->device) return nullptr;
        state->sampleRate = loopbackSampleRate;
        // Key and value pairs ended by a 0. HRTF and the output limiter are turned off so that
        // neither alters the rendered mix.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, loopbackSampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        state->context.reset(alcCreateContext(state->device.get(), attributes));
    } else {
        state->device.reset(alcOpenDevice(nullptr));
        if (!state->device) {
            log::warn("Audio: no sound device could be opened; the game runs silently");
            return nullptr;
        }
        state->context.reset(alcCreateContext(state->device.get(), nullptr));
        // Takes the rate the device really runs at; the default of 44100 stays if none is
        // reported.
        ALCint frequency = 0;
        alcGetIntegerv(state->device.get(), ALC_FREQUENCY, 1, &frequency);
        if (frequency > 0) state->sampleRate = frequency;
    }
    if (!state->context) {
        log::error("Audio: cannot create an OpenAL context (error {:#x})", alcGetError(state->device.get()));
        return nullptr;
    }
    state->makeCurrent();
    log::info("Audio: {} at {} Hz", kind == Device::Loopback ? "loopback device" : alcGetString(state->device.get(), ALC_DEVICE_SPECIFIER),
              state->sampleRate);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here, where State is a complete type that the unique_ptr can delete.
OpenAlBackend::~OpenAlBackend() = default;

bool OpenAlBackend::start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    state_->makeCurrent();
    // Voices that ended since the last advance are dropped first, so they do not count against the
    // limit.
    state_->releaseEndedVoices();
    if (state_->voices.size() >= maximumVoices) {
        log::warn("Audio: {} voices already sound; '{}' is not played", maximumVoices, clip->name());
        return false;
    }
    // Fetched before a source is generated, so a failed upload leaves no source to clean up.
    const ALuint buffer = state_->bufferFor(clip);
    if (!buffer) return false;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        log::warn("Audio: no free OpenAL source for '{}'", clip->name());
        return false;
    }
    // Sounds are not placed in space: each plays at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    applySettings(source, settings);
    alSourcePlay(source);
    // Storing the clip with the source keeps its buffer from being released while the voice
    // sounds.
    state_->voices[voice] = State::Voice{source, clip};
    return true;
}

void OpenAlBackend::change(VoiceId voice, const VoiceSettings& settings) {
    // An unknown id is normal, since the voice may have ended and been released, so the call does
    // nothing.
    const auto found = state_->voices.find(voice);
    if (found == state_->voices.end()) return;
    state_->makeCurrent();
    applySettings(found->second.source, settings);
}

void OpenAlBackend::stop(VoiceId voice) {
    const auto found = state_->voices.find(voice);
    if (found == state_->voices.end()) return;
    state_->makeCurrent();
    alSourceStop(found->second.source);
    alDeleteSources(1, &found->second.source);
    // Erasing at once frees the slot for the next start without waiting for advance.
    state_->voices.erase(found);
}

bool OpenAlBackend::isPlaying(VoiceId voice) const {
    const auto found = state_->voices.find(voice);
    if (found == state_->voices.end()) return false;
    state_->makeCurrent();
    // A voice can end between two advances and still be in the map, so the source itself is asked.
    return !state_->ended(found->second);
}

// The seconds are ignored because the device keeps its own time. Voices go first: dropping one may
// free the last reference to a clip, whose buffer can then be deleted in the same call.
void OpenAlBackend::advance(double) {
    state_->makeCurrent();
    state_->releaseEndedVoices();
    state_->releaseUnusedBuffers();
}

// Includes voices that have ended but are not yet released, so it can exceed the number still
// sounding.
std::size_t OpenAlBackend::voiceCount() const { return state_->voices.size(); }

std::vector<float> OpenAlBackend::render(int frames) {
    // Two floats per frame, so 256 frames give 512 values. A negative count gives an empty result,
    // and a device that is not loopback gives zeros.
    std::vector<float> samples(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!state_->renderSamples || frames <= 0) return samples;
    state_->makeCurrent();
    state_->renderSamples(state_->device.get(), samples.data(), frames);
    return samples;
}

int OpenAlBackend::sampleRate() const { return state_->sampleRate; }

} // namespace engine
