/*
 * Turns config/layers.json into settings of the core layer table. A loader registered during
 * static initialization reads the text through Resources, parses it and hands the document to
 * loadFrom, which sets the names and then switches off collision for the listed pairs. When the
 * text cannot be loaded or is not a JSON object, the table is reset instead.
 */
#include "engine/storage/LayerTableFile.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Resources.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

constexpr std::string_view kLayersFile = "config/layers.json";

// The whole text must be a decimal number from 0 to Layers::kCount - 1. "8" gives 8, "8x" fails
// because parsing stops before the end, and "+8" fails because from_chars takes no plus sign.
std::optional<int> parseLayerNumber(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= Layers::kCount)
        return std::nullopt;
    return value;
}

std::array<std::string, Layers::kCount> readNames(const JsonValue& names) {
    // A layer with no valid entry keeps an empty name in the table passed to setNames.
    std::array<std::string, Layers::kCount> table{};
    for (const auto& [key, value] : names.asObject()) {
        const auto layer = parseLayerNumber(key);
        if (!layer || !value.isString()) {
            log::warn("{}: ignoring layer entry '{}'", kLayersFile, key);
            continue;
        }
        table[static_cast<std::size_t>(*layer)] = value.asString();
    }
    return table;
}

void applyIgnoredPairs(const JsonValue& pairs) {
    for (const JsonValue& pair : pairs.asArray()) {
        const auto& ends = pair.asArray();
        // A pair of the wrong length gets -1, so it fails the same test as a negative lookup.
        const int a = ends.size() == 2 ? Layers::nameToLayer(ends[0].asString()) : -1;
        const int b = ends.size() == 2 ? Layers::nameToLayer(ends[1].asString()) : -1;
        if (a < 0 || b < 0) {
            log::warn("{}: ignoring a collision pair that does not name two layers", kLayersFile);
            continue;
        }
        Layers::setCollision(a, b, false);
    }
}

// Installed once for the run: core cannot reach storage, so storage hands it the loader.
const bool installed = [] {
    Layers::setLoader(&LayerTableFile::load);
    return true;
}();

} // namespace

void LayerTableFile::load() {
    const auto text = Resources::loadContentFile(kLayersFile);
    if (!text) {
        log::warn("{} not found; using the built-in layer names", kLayersFile);
        Layers::reset();
        return;
    }
    std::string error;
    const auto document = JsonReader::parse(*text, &error);
    if (!document || !document->isObject()) {
        log::error("{}: {}", kLayersFile, error.empty() ? "not a JSON object" : error);
        Layers::reset();
        return;
    }
    loadFrom(*document);
}

void LayerTableFile::loadFrom(const JsonValue& document) {
    if (const JsonValue* names = document.find("layers")) Layers::setNames(readNames(*names));
    else Layers::reset();
    // Pairs refer to layers by name, so the names have to be in place first.
    if (const JsonValue* pairs = document.find("ignoreCollisions")) applyIgnoredPairs(*pairs);
}

} // namespace engine
