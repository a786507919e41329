// Builds every scene and template document shipped under content/scenes/ and content/templates/ and
// fails on any document error, so a wrong type, field or reference anywhere in the team's content is
// caught here. A document whose component types this program does not register (the game's, when
// the program links the engine alone) is skipped with the names it needs.
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/DocumentParser.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;

struct ShippedDocument {
    std::string path; // below content/
    bool isScene;
};

std::vector<ShippedDocument> shippedDocuments() {
    std::vector<ShippedDocument> found;
    const fs::path root = engine::Resources::contentRoot();
    for (const auto& [folder, suffix, isScene] :
         {std::tuple{"scenes", ".scene.json", true}, std::tuple{"templates", ".json", false}}) {
        std::error_code error;
        if (!fs::is_directory(root / folder, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !entry.path().string().ends_with(suffix)) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            // The content module's own fixtures use its test components; its tests build them.
            if (path.starts_with("templates/test/") || path == "scenes/test/Parented.scene.json") continue;
            found.push_back({path, isScene});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

// The component types a document names, with those of the templates it places.
void collectTypes(const engine::JsonValue& json, std::set<std::string>& types, std::set<std::string>& visited) {
    if (json.isArray()) {
        for (const engine::JsonValue& element : json.asArray()) collectTypes(element, types, visited);
        return;
    }
    if (!json.isObject()) return;
    if (const engine::JsonValue* components = json.find("components"); components && components->isArray())
        for (const engine::JsonValue& component : components->asArray())
            if (const engine::JsonValue* type = component.find("type"); type && type->isString()) types.insert(type->asString());
    if (const engine::JsonValue* placed = json.find("template"); placed && placed->isString()) {
        std::string path = engine::AssetRegistry::normalizePath(placed->asString());
        if (!path.ends_with(".json")) path += ".json";
        if (visited.insert(path).second)
            if (const auto text = engine::Resources::loadContentFile(path))
                if (const auto nested = engine::JsonReader::parse(*text)) collectTypes(*nested, types, visited);
    }
    for (const auto& [key, value] : json.asObject())
        if (key == "objects" || key == "root" || key == "children") collectTypes(value, types, visited);
}

std::string unregisteredTypes(const std::string& text) {
    const auto json = engine::JsonReader::parse(text);
    if (!json) return {};
    std::set<std::string> types;
    std::set<std::string> visited;
    collectTypes(*json, types, visited);
    std::string missing;
    for (const std::string& type : types)
        if (!engine::ComponentRegistry::find(type)) missing += (missing.empty() ? "" : ", ") + type;
    return missing;
}

class ShippedDocuments : public ::testing::TestWithParam<ShippedDocument> {};

// Built under an inactive holder so that no component's hooks run: only the document is checked.
TEST_P(ShippedDocuments, Build) {
    const ShippedDocument& shipped = GetParam();
    const std::string shown = "content/" + shipped.path;
    const auto text = engine::Resources::loadContentFile(shipped.path);
    ASSERT_TRUE(text) << shown;
    const std::string missing = unregisteredTypes(*text);
    ASSERT_TRUE(missing.empty()) << shown << " names component types the game does not register: " << missing;

    engine::World world;
    engine::ErrorContext errors(engine::ReadMode::Strict, shown);
    engine::World::ActivationBatch batch(world);
    engine::GameObject& holder = world.createObject("ShippedDocumentCheck");
    holder.setActive(false);
    engine::DocumentBuilder builder(world, errors);
    bool built = false;
    if (shipped.isScene) {
        const auto document = engine::DocumentParser::parseScene(*text, errors);
        built = document && builder.buildScene(*document, &holder.transform());
    } else if (const auto source = engine::Template::parse(*text, errors)) {
        built = builder.buildTemplate(*source, &holder.transform(), std::nullopt) != nullptr;
    }
    built = built && builder.finish();
    EXPECT_TRUE(built) << errors.message();
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedDocuments, ::testing::ValuesIn(shippedDocuments()), [](const auto& info) {
    std::string name;
    for (char each : info.param.path) name += std::isalnum(static_cast<unsigned char>(each)) ? each : '_';
    return name;
});

TEST(ShippedDocumentRegistrations, DoNotClash) {
    EXPECT_EQ(engine::ComponentRegistry::problems(), std::vector<std::string>{});
}

} // namespace
