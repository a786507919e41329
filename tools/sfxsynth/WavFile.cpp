/*
 * Packs float samples into a complete mono WAV image in memory, then writes that image to disk in
 * one go. The encoder lays down a fixed 44-byte header field by field through a small
 * little-endian writer, followed by the converted samples. Field order is the file layout, so the
 * sequence of writes must not change.
 */
#include "tools/sfxsynth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

namespace sfxsynth {
namespace {

constexpr std::uint16_t pcmFormat = 1;
constexpr std::uint16_t channels = 1;
constexpr std::uint16_t bitsPerSample = 16;
constexpr std::uint16_t bytesPerFrame = channels * bitsPerSample / 8;

// RIFF is little-endian whatever the host is.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Appends the characters without a terminator, so a tag must be exactly four long; "fmt "
    // needs its trailing space.
    void tag(std::string_view fourCharacters) { out_.insert(out_.end(), fourCharacters.begin(), fourCharacters.end()); }
    void u16(std::uint16_t value) {
        out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }

private:
    std::vector<std::uint8_t>& out_;
};

// Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 rounds
// to 16384.
std::int16_t toPcm(float sample) {
    const double clipped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0));
}

} // namespace

std::vector<std::uint8_t> WavFile::encode(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerFrame);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(headerSize + dataBytes);
    ByteWriter out(bytes);
    out.tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself: 100 samples make 200 data bytes,
    // so 236 here for a 244-byte file.
    out.u32(static_cast<std::uint32_t>(headerSize - 8) + dataBytes);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(16);
    out.u16(pcmFormat);
    out.u16(channels);
    out.u32(static_cast<std::uint32_t>(sampleRate));
    out.u32(static_cast<std::uint32_t>(sampleRate) * bytesPerFrame);
    out.u16(bytesPerFrame);
    out.u16(bitsPerSample);
    out.tag("data");
    out.u32(dataBytes);
    // The cast to unsigned keeps the two's complement bits, so -2 goes out as FE FF.
    for (float sample : samples) out.u16(static_cast<std::uint16_t>(toPcm(sample)));
    return bytes;
}

bool WavFile::save(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = encode(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace sfxsynth
