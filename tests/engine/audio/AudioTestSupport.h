#pragma once
// Sound fixtures for the audio tests: WAV bytes built field by field, tones, and measurements.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio_test {

struct WavFields {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bitsPerSample = 16;
    int blockAlign = -1; // -1: the consistent value
};

inline void putU16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
inline void putU32(std::string& out, std::uint32_t value) {
    putU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(value >> 16));
}
inline std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    putU32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}
inline std::string fmtChunk(const WavFields& f) {
    std::string body;
    putU16(body, f.format);
    putU16(body, f.channels);
    putU32(body, f.sampleRate);
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bitsPerSample / 8;
    putU32(body, f.sampleRate * static_cast<std::uint32_t>(align));
    putU16(body, static_cast<std::uint16_t>(align));
    putU16(body, f.bitsPerSample);
    return chunk("fmt ", body);
}
inline std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    putU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}
inline std::string samples16(const std::vector<std::int16_t>& values) {
    std::string out;
    for (std::int16_t v : values) putU16(out, static_cast<std::uint16_t>(v));
    return out;
}

// One second of a sine at `hertz` (a whole number of cycles, so it loops without a click).
inline std::shared_ptr<engine::AudioClip> tone(double hertz, double amplitude, int sampleRate = 44100) {
    engine::PcmSound sound{sampleRate, 1, {}};
    sound.samples.resize(static_cast<std::size_t>(sampleRate));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::sin(2 * M_PI * hertz * i / sampleRate)));
    return std::make_shared<engine::AudioClip>("tone", std::move(sound));
}

// Frequency of the left channel of interleaved stereo, from its upward zero crossings
// (interpolated between samples, so a second of signal gives well under 0.1 % error).
inline double leftFrequency(const std::vector<float>& stereo, int sampleRate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t frame = 1; frame < stereo.size() / 2; ++frame) {
        const float before = stereo[(frame - 1) * 2], now = stereo[frame * 2];
        if (!(before < 0 && now >= 0)) continue;
        const double at = (frame - 1) + before / (before - now);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 2) return 0;
    return (crossings - 1) / ((last - first) / sampleRate);
}

inline float leftPeak(const std::vector<float>& stereo) {
    float peak = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) peak = std::max(peak, std::fabs(stereo[i]));
    return peak;
}

} // namespace audio_test
