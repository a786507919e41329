#pragma once
#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/geometry/UniqueId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

// An RGBA texture kept on the CPU; the renderer uploads it and re-uploads when the version changes.
class Texture : public Asset {
public:
    Texture() = default;
    explicit Texture(Bitmap image, std::string name = {}) : image_(std::move(image)), name_(std::move(name)) {}

    // Loads a PNG; nothing (logged) when the file cannot be read.
    static std::shared_ptr<Texture> load(const std::string& path);
    static std::shared_ptr<Texture> solid(Color color, int size = 1);
    // One shared opaque white pixel: what untextured UI and sprites sample.
    static const std::shared_ptr<Texture>& white();

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Bitmap& image() const { return image_; }
    // Edit the pixels; the next frame re-uploads them.
    Bitmap& editImage() {
        ++version_;
        return image_;
    }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;

    std::uint64_t version() const { return version_; }
    std::uint64_t uid() const { return uid_.value(); }

private:
    UniqueId uid_;
    Bitmap image_;
    std::string name_;
    std::uint64_t version_ = 1;
};

} // namespace engine
