#pragma once
// A picture named in configuration ("@sprites/flags/se.png"). The model keeps only its name and its
// content path; the screens load the pixels.
#include "engine/content/ValueCodec.h"

#include <string>

namespace Ludra::Core {

struct PictureRef {
    std::string name; // the file name without folder and extension: "se"
    std::string path; // content-relative: "sprites/flags/se.png"

    bool empty() const { return path.empty(); }

    // From "@path" (or a bare path), without checking that the file exists.
    static PictureRef fromPath(std::string_view path);
};

} // namespace Ludra::Core

// Read as "@path" of a file under content/ that must exist; null or "" is no picture.
template <> struct engine::ValueCodec<Ludra::Core::PictureRef> {
    static constexpr bool acceptsNull = true;
    static bool read(const JsonValue& json, Ludra::Core::PictureRef& out, ReadContext& context);
    static void write(JsonWriter& out, const Ludra::Core::PictureRef& value);
};
