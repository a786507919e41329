/*
 * Turns "@path" text from configuration into a picture's name and content path, and writes it back
 * in the same form. The codec is stricter than fromPath: it demands the "@" and an existing file.
 */
#include "Ludra/Core/PictureRef.h"

#include "engine/storage/Resources.h"

#include <filesystem>
#include <system_error>

namespace Ludra::Core {

PictureRef PictureRef::fromPath(std::string_view path) {
    if (path.starts_with('@')) {
        path.remove_prefix(1);
    }
    std::string name = std::filesystem::path(path).stem().string();
    return {std::move(name), std::string(path)};
}

} // namespace Ludra::Core

namespace engine {

bool ValueCodec<Ludra::Core::PictureRef>::read(const JsonValue& json, Ludra::Core::PictureRef& out,
                                               ReadContext& context) {
    // Cleared first, so null, an empty string or a failed read leaves no earlier picture behind.
    out = {};
    if (json.isNull() || (json.isString() && json.asString().empty())) {
        return true;
    }
    if (!json.isString() || !json.asString().starts_with('@')) {
        return detail::expected(context, "a picture \"@path\"", json);
    }
    auto picture = Ludra::Core::PictureRef::fromPath(json.asString());
    std::error_code missing;
    // A path refused by the first test is not looked up on disk. With the error_code overload a
    // failed lookup counts as no such file instead of throwing.
    if (!Resources::isSafeRelativePath(picture.path) ||
        !std::filesystem::is_regular_file(Resources::contentRoot() / picture.path, missing)) {
        return context.errors.fail("picture '" + json.asString() + "': no such file");
    }
    out = std::move(picture);
    return true;
}

void ValueCodec<Ludra::Core::PictureRef>::write(JsonWriter& out, const Ludra::Core::PictureRef& value) {
    if (value.empty()) {
        out.null();
    } else {
        out.value("@" + value.path);
    }
}

} // namespace engine
