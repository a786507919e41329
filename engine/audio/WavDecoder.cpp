/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. decode checks the RIFF header and
 * then walks the chunks: readFormat validates a fmt chunk, and the first data chunk after it is
 * widened and returned at once, so whatever follows is not read. Chunks with other ids are
 * skipped. The integer readers do no bounds checks of their own, so callers compare sizes first.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr int highestSampleRate = 384000;

// Assembles the value low byte first, whatever the host's byte order: 0x44 0xAC gives 0xAC44 =
// 44100. Without the unsigned char casts, a byte above 0x7F could sign-extend and spoil the high
// bits. The caller must ensure that at + 1 is inside bytes.
std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(readU16(bytes, at)) | (static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// The constant false lets a check report and return in one statement; error may be null.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool readFormat(std::string_view chunk, Format& format, std::string* error) {
    if (chunk.size() < 16) return fail(error, "the fmt chunk is too short");
    format.tag = readU16(chunk, 0);
    format.channels = readU16(chunk, 2);
    format.sampleRate = static_cast<int>(readU32(chunk, 4) & 0x7FFFFFFF);
    format.blockAlign = readU16(chunk, 12);
    format.bitsPerSample = readU16(chunk, 14);
    // An extensible header names the real encoding in the first two bytes of its sub-format GUID.
    if (format.tag == formatExtensible) {
        // The encoding is read from bytes 24 and 25, so 26 bytes must be there.
        if (chunk.size() < 26) return fail(error, "the extensible fmt chunk is too short");
        format.tag = readU16(chunk, 24);
    }
    if (format.tag != formatPcm) return fail(error, "only integer PCM is supported (format " + std::to_string(format.tag) + ")");
    if (format.channels != 1 && format.channels != 2)
        return fail(error, "only mono or stereo is supported (" + std::to_string(format.channels) + " channels)");
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return fail(error, "only 8- or 16-bit samples are supported (" + std::to_string(format.bitsPerSample) + " bits)");
    if (format.sampleRate <= 0 || format.sampleRate > highestSampleRate)
        return fail(error, "sample rate " + std::to_string(format.sampleRate) + " is out of range");
    // A frame holds one sample per channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes. widen
    // divides by this value, and the checks above keep it at 1 or more.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return fail(error, "block alignment " + std::to_string(format.blockAlign) + " does not match the format");
    return true;
}

// Ten bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4 samples. In 8-bit data the bytes 0, 128
// and 255 become -32768, 0 and 32512.
std::vector<std::int16_t> widen(std::string_view data, const Format& format) {
    const std::size_t frames = data.size() / static_cast<std::size_t>(format.blockAlign);
    const std::size_t count = frames * static_cast<std::size_t>(format.channels); // a partial last frame is dropped
    std::vector<std::int16_t> samples(count);
    if (format.bitsPerSample == 16) {
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(readU16(data, i * 2));
        return samples;
    }
    // 8-bit WAV data is unsigned with its midpoint at 128.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(data[i])) - 128) * 256);
    return samples;
}

} // namespace

std::optional<PcmSound> WavDecoder::decode(std::string_view bytes, std::string* error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    std::optional<Format> format;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within bytes, so this subtraction cannot wrap, whereas
        // body + size could on a 32-bit size_t.
        if (size > bytes.size() - body) {
            fail(error, "the '" + std::string(id) + "' chunk runs past the end of the file");
            return std::nullopt;
        }
        const std::string_view chunk = bytes.substr(body, static_cast<std::size_t>(size));
        if (id == "fmt ") {
            Format read;
            if (!readFormat(chunk, read, error)) return std::nullopt;
            format = read;
        } else if (id == "data") {
            if (!format) {
                fail(error, "the data chunk comes before the fmt chunk");
                return std::nullopt;
            }
            PcmSound sound{format->sampleRate, format->channels, widen(chunk, *format)};
            // Also reached when the data chunk is shorter than one frame.
            if (sound.samples.empty()) {
                fail(error, "the file holds no samples");
                return std::nullopt;
            }
            return sound;
        }
        // A 5-byte body at offset 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + static_cast<std::size_t>(size) + (size & 1); // chunks are padded to even sizes
    }
    fail(error, format ? "no data chunk" : "no fmt chunk");
    return std::nullopt;
}

} // namespace engine
