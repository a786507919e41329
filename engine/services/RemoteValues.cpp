/*
 * Builds a table of int values in two layers and answers lookups from it. File members that pass
 * the range check go in first, then overrides replace or extend them, so an override wins over the
 * file. A malformed document or an unsuitable member is logged and skipped, so the caller still
 * gets a usable table.
 */
#include "engine/services/RemoteValues.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Resources.h"

#include <limits>
#include <string>

namespace engine {
namespace {

// Must pass before asInt(), which clamps: 3000000000 would otherwise be stored as 2147483647. A
// number of kind Double, such as 2.5, is refused rather than truncated.
bool fitsInInt(const JsonValue& value) {
    if (!value.isNumber() || value.numberKind() != JsonValue::NumberKind::Integer) return false;
    const std::int64_t number = value.asInt64();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// An override the content file does not declare is most likely a misspelt key: it is kept (nothing may
// read it), but said, with the keys that are known.
void warnOfUnknownOverrides(std::string_view contentPath, const std::map<std::string, int, std::less<>>& known,
                            const std::map<std::string, int>& overrides) {
    for (const auto& entry : overrides) {
        if (known.contains(entry.first)) continue;
        std::string names;
        for (const auto& knownEntry : known) names += (names.empty() ? "" : ", ") + knownEntry.first;
        log::warn("Remote configuration: override '{}' is not a key of {} (known: {})", entry.first, contentPath,
                  names.empty() ? "none" : names);
    }
}

} // namespace

RemoteValues RemoteValues::load(std::string_view contentPath, const std::map<std::string, int>& overrides) {
    RemoteValues made;
    if (const auto text = Resources::loadContentFile(contentPath)) {
        std::string error;
        const auto document = JsonReader::parse(*text, &error);
        if (!document || !document->isObject()) {
            // Empty text fails to parse with an empty error, so it gets the same message as a
            // valid document of another type.
            log::error("Remote configuration {}: {}", contentPath, error.empty() ? "not a JSON object" : error);
        } else {
            for (const auto& [key, value] : document->asObject()) {
                if (fitsInInt(value)) made.values_.insert_or_assign(key, value.asInt());
                else log::warn("Remote configuration {}: '{}' is not a 32-bit integer; ignored", contentPath, key);
            }
        }
    }
    // Must come before the merge below, after which each override would count as a known key.
    warnOfUnknownOverrides(contentPath, made.values_, overrides);
    for (const auto& [key, value] : overrides) made.values_.insert_or_assign(key, value);
    return made;
}

int RemoteValues::get(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

} // namespace engine
