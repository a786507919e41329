/*
 * Loads a configuration document in two steps, text from the content store and then JSON, and
 * returns nullopt from whichever step fails, so a caller can't tell a missing file from a
 * malformed one except through the log.
 */
#include "Ludra/Race/RaceConfigFile.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Resources.h"

#include <string>

namespace Ludra::Race {

std::optional<engine::JsonValue> RaceConfigFile::Read(std::string_view contentPath) {
    const auto text = engine::Resources::loadContentFile(contentPath);
    if (!text) {
        engine::log::error("Race configuration \"{}\" not found", contentPath);
        return std::nullopt;
    }
    std::string error;
    auto document = engine::JsonReader::parse(*text, &error);
    if (!document) {
        engine::log::error("Race configuration \"{}\" is not valid JSON: {}", contentPath, error);
        return std::nullopt;
    }
    return document;
}

std::optional<engine::JsonValue> RaceConfigFile::Resolve(const engine::JsonValue& value) {
    if (value.isObject()) {
        return value;
    }
    // For "@config/race/names.json" the marker is dropped and the rest is read as a content path;
    // a string without "@" falls through to nullopt, and nothing is logged for it.
    if (value.isString() && value.asString().starts_with('@')) {
        return Read(std::string_view(value.asString()).substr(1));
    }
    return std::nullopt;
}

} // namespace Ludra::Race
