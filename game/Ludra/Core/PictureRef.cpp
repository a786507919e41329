#include "Ludra/Core/PictureRef.h"

#include <filesystem>

namespace Ludra::Core {

PictureRef PictureRef::fromJson(const engine::JsonValue& value) {
    if (!value.isString()) {
        return {};
    }
    std::string path = value.asString();
    if (!path.empty() && path.front() == '@') {
        path.erase(0, 1);
    }
    std::string name = std::filesystem::path(path).stem().string();
    return {std::move(name), std::move(path)};
}

} // namespace Ludra::Core
