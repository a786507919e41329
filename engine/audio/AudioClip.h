#pragma once
// A sound held in memory as 16-bit PCM. Loaded from WAV files under content/ ("@sounds/coin.wav")
// through the AssetRegistry, or made in code from samples.
#include "engine/audio/WavDecoder.h"
#include "engine/content/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip(std::string name, PcmSound sound);

    // Through the asset cache; nullptr (the reason logged as an error) when the file is missing or malformed.
    static std::shared_ptr<AudioClip> load(std::string_view contentPath);
    // Reads a content file now; throws ContentError naming the file and the fault. The registry's loader.
    static std::shared_ptr<AudioClip> loadFile(const std::string& contentPath);
    // Decodes WAV bytes; nullptr and a logged error when they are malformed.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::string_view bytes);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sound_.sampleRate; }
    int channels() const { return sound_.channels; }
    std::size_t frameCount() const { return sound_.samples.size() / static_cast<std::size_t>(sound_.channels); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sound_.sampleRate; }
    const std::vector<std::int16_t>& samples() const { return sound_.samples; }
    // Distinguishes clips for per-device caches (an address can be reused once a clip is gone).
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    PcmSound sound_;
    std::uint64_t id_;
};

} // namespace engine
