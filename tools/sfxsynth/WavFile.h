#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sfxsynth {

// 16-bit PCM mono RIFF/WAVE: the plainest format every audio loader reads.
class WavFile {
public:
    static constexpr std::size_t headerSize = 44;

    // Samples in [-1, 1]; anything outside is clipped.
    static std::vector<std::uint8_t> encode(std::span<const float> samples, int sampleRate);
    static bool save(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);
};

} // namespace sfxsynth
