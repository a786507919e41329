/*
 * Loads the packaged names on first use and draws from them at random. Parse turns the text into a
 * list, CurrentNamesList keeps that list for the rest of the run, and both drawing methods read
 * it. They share one random stream, so a draw by either shifts what the other gets next.
 */
#include "Quirn/Cameras/NameGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Resources.h"

#include <optional>
#include <utility>

namespace Quirn::Common {

namespace {
constexpr std::uint64_t kNamesStream = 0x4E414D45u;
constexpr const char* kResource = "Texts/NamesList";
} // namespace

NameGenerator::NamesList NameGenerator::Parse(std::string_view json) {
    NamesList list;
    std::string error;
    const std::optional<engine::JsonValue> document = engine::JsonReader::parse(json, &error);
    const engine::JsonValue* names = document && document->isObject() ? document->find("names") : nullptr;
    if (!names || !names->isArray()) {
        engine::log::error("'{}' is not an object with a \"names\" array{}", kResource, error.empty() ? "" : ": " + error);
        return list;
    }
    // Entries that are not strings are skipped without a log, so the list can be shorter than the
    // array.
    for (const engine::JsonValue& name : names->asArray())
        if (name.isString()) list.names.push_back(name.asString());
    return list;
}

const NameGenerator::NamesList& NameGenerator::CurrentNamesList() {
    // The static is initialised by the first call only, so a missing or malformed text leaves the
    // list empty for the whole run, with no retry.
    static const NamesList list = [] {
        const std::optional<std::string> text = engine::Resources::loadText(kResource);
        if (!text) {
            engine::log::error("The names list '{}' is missing", kResource);
            return NamesList{};
        }
        return Parse(*text);
    }();
    return list;
}

std::string NameGenerator::GetRandomName() {
    const auto& names = CurrentNamesList().names;
    if (names.empty()) {
        engine::log::warn("The names list is empty: no name to give");
        return {};
    }
    return names[static_cast<std::size_t>(engine::Random::stream(kNamesStream).range(0, static_cast<int>(names.size())))];
}

std::vector<std::string> NameGenerator::GetRandomNames(int nbNames) {
    // Works on a copy, since drawing removes entries and the shared list must stay whole.
    std::vector<std::string> pool = CurrentNamesList().names;
    if (nbNames > static_cast<int>(pool.size())) throw NotEnoughNames();
    std::vector<std::string> drawn;
    for (int i = 0; i < nbNames; ++i) {
        const int at = engine::Random::stream(kNamesStream).range(0, static_cast<int>(pool.size()));
        drawn.push_back(std::move(pool[static_cast<std::size_t>(at)]));
        // Removing the drawn entry prevents a second draw of it: taking index 1 from A, B, C
        // leaves A, C, and the next range is 0 to 2. A name listed twice can still come out twice.
        pool.erase(pool.begin() + at);
    }
    return drawn;
}

} // namespace Quirn::Common
