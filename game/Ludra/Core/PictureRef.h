#pragma once
// A picture named in configuration ("@sprites/flags/se.png"). The model keeps only its name and its
// content path; the screens load the pixels.
#include "engine/storage/JsonValue.h"

#include <string>

namespace Ludra::Core {

struct PictureRef {
    std::string name; // the file name without folder and extension: "se"
    std::string path; // content-relative: "sprites/flags/se.png"

    bool empty() const { return path.empty(); }

    // Reads "@path" (or a bare path); anything that is not a string gives an empty reference.
    static PictureRef fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Core
