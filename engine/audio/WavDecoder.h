#pragma once
// RIFF/WAVE files of 8- or 16-bit integer PCM, mono or stereo, as written by the sound tool.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved; 8-bit data is widened to 16 bits
};

class WavDecoder {
public:
    // The decoded sound, or nullopt with *error saying what is wrong with the bytes.
    static std::optional<PcmSound> decode(std::string_view bytes, std::string* error = nullptr);
};

} // namespace engine
