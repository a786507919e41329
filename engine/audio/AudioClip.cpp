/*
 * Builds audio clips from WAV data. Cached loads go through the AssetRegistry to loadFile, which
 * reports a fault by throwing, while fromWav logs it and returns null. Both end in the
 * constructor, which rejects sound data that playback could not use.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {

// Counts from 1 and is atomic, so clips made on different threads still get distinct ids.
std::uint64_t nextClipId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool clipLoaderRegistered = [] {
    AssetRegistry::registerLoader<AudioClip>(&AudioClip::loadFile);
    return true;
}();

} // namespace

AudioClip::AudioClip(std::string name, PcmSound sound) : name_(std::move(name)), sound_(std::move(sound)), id_(nextClipId()) {
    // Checks the members because the parameters are already moved from. The channel test precedes
    // the modulo, which therefore never divides by zero; 5 stereo samples fail, as 5 % 2 leaves
    // half a frame.
    if (sound_.sampleRate <= 0 || (sound_.channels != 1 && sound_.channels != 2) || sound_.samples.empty() ||
        sound_.samples.size() % static_cast<std::size_t>(sound_.channels) != 0)
        throw std::invalid_argument("audio clip '" + name_ + "' needs a positive rate, 1 or 2 channels and whole frames");
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view contentPath) {
    return AssetRegistry::load<AudioClip>(contentPath);
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& contentPath) {
    if (!Resources::isSafeRelativePath(contentPath))
        throw ContentError("'" + contentPath + "' is not a path inside content/");
    const auto bytes = Resources::loadContentFile(contentPath);
    if (!bytes) throw ContentError("no sound file 'content/" + contentPath + "'");
    std::string error;
    auto sound = WavDecoder::decode(*bytes, &error);
    if (!sound) throw ContentError("sound file 'content/" + contentPath + "': " + error);
    return std::make_shared<AudioClip>(std::filesystem::path(contentPath).stem().string(), std::move(*sound));
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::string_view bytes) {
    std::string error;
    auto sound = WavDecoder::decode(bytes, &error);
    if (!sound) {
        log::error("Sound '{}' cannot be read: {}", name, error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(*sound));
}

} // namespace engine
