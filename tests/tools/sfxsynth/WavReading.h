/*
 * Takes WAV bytes apart for the tests: whole files are loaded into a byte vector, from which
 * numbers, tags and samples are read by offset. The number readers check their bounds and throw,
 * while the tag reader leaves that to the caller.
 */
#pragma once
// An independent little-endian reader, so the tests check the bytes rather than trusting the writer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sfxsynth::wav {

// The lowest byte comes first: 44 AC 00 00 in hex reads as 44100. Each byte is widened to unsigned
// before the shift, since a top byte of 80 or more would not fit a signed int.
inline std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

inline std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The range is not checked, so at least four bytes must remain from this offset.
inline std::string readTag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

// The PCM samples after a 44-byte header.
inline std::vector<std::int16_t> pcmSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples;
    // Stops before an odd last byte, and gives no samples when there is nothing after the header.
    // The cast restores the sign: FFFF in hex becomes -1.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) samples.push_back(static_cast<std::int16_t>(readU16(bytes, at)));
    return samples;
}

// A file that cannot be opened gives an empty vector, so callers check the size.
inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace sfxsynth::wav
