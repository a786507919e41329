/*
 * The collection screen must show reached boats as open tiles and the others as locked ones, both
 * from stored settings and from money earned during the run. The fixture supplies a boat and a
 * table of three money ranges, and the tests read the tiles back as text from the children of the
 * content object. A tile's kind is visible only through the name of the template it was made from.
 */
#include "../CourseFixture.h"

#include "Project/Evolution/BoatCollection.h"
#include "Project/Evolution/BoatCollectionElement.h"
#include "Project/Evolution/EvolutionManager.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

using TileBoat = BoatsScriptableObject::Boat;

std::shared_ptr<engine::Template> parsedForCollection(const std::string& document) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "collection test template");
    auto made = engine::Template::parse(document, errors);
    EXPECT_TRUE(made);
    return made;
}

// The given name becomes the object's name, which is how a test tells the two kinds apart. The
// tier and name fields refer to the text components of the children by their ids.
std::shared_ptr<engine::Template> collectionTileTemplate(const char* name) {
    return parsedForCollection(std::string(R"({"root": {"name": ")") + name + R"(", "components": [
        {"type": "BoatCollectionElement", "tier": "#tier/Text", "boatName": "#name/Text"}], "children": [
        {"name": "Tier", "id": "tier", "components": [{"type": "Text"}]},
        {"name": "Name", "id": "name", "components": [{"type": "Text"}]}]}})");
}

class BoatCollectionTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        addBoat();
        auto table = std::make_shared<BoatsScriptableObject>();
        const char* names[] = {"Rowboat", "Skiff", "Gunboat"};
        for (int power = 0; power < 3; ++power) {
            TileBoat boat;
            boat.power = power;
            // The ranges follow each other: power 1 covers 40000 to 79999.99.
            boat.minMoney = 40000.0f * power;
            boat.maxMoney = 40000.0f * power + 39999.99f;
            boat.boatName = names[power];
            boat.boat = parsedForCollection(R"({"root": {"name": "Model", "children": [{"name": "Engine"}]}})");
            table->boats.push_back(boat);
        }
        engine::World::ActivationBatch batch(world);
        evolution = &engine::GameObject::create("EvolutionManager").addComponent<EvolutionManager>();
        // Both fields share one table, so it makes no difference which of them the manager picks.
        evolution->boats = evolution->boatsVariant = table;
    }

    BoatCollection& addCollection() {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& screen = engine::GameObject::create("BoatCollection");
        auto& collection = screen.addComponent<BoatCollection>();
        engine::GameObject& content = engine::GameObject::create("Content");
        content.transform().setParent(&screen.transform(), false);
        collection.content = content;
        collection.unlockedBoat = collectionTileTemplate("Unlocked");
        collection.lockedBoat = collectionTileTemplate("Locked");
        return collection;
    }

    // Each tile as "kind: tier / name".
    std::vector<std::string> tiles(const BoatCollection& collection) const {
        std::vector<std::string> shown;
        for (engine::Transform* tile : collection.content->transform().children()) {
            const auto* element = tile->gameObject().getComponent<BoatCollectionElement>();
            shown.push_back(tile->gameObject().name() + ": " + element->tier->text + " / " + element->boatName->text);
        }
        return shown;
    }

    EvolutionManager* evolution = nullptr;
};

TEST_F(BoatCollectionTest, ShowsATileForEveryBoatAndOneMoreWithTheReachedOnesOpen) {
    engine::SettingsStore::instance().setInt("Boat2", 1); // reached in an earlier run
    BoatCollection& collection = addCollection();
    frames(1);
    // Three boats give four tiles, the last being a locked one beyond the table. Tier 1 is open
    // although the test stores nothing for it, and locked tiles show their number but no name.
    EXPECT_EQ(tiles(collection), (std::vector<std::string>{"Unlocked: Tier 1 / Rowboat", "Locked: Tier 2 / ",
                                                           "Unlocked: Tier 3 / Gunboat", "Locked: Tier 4 / "}));
}

TEST_F(BoatCollectionTest, ATierReachedDuringTheRunIsStoredAndShowsAtOnce) {
    MoneyManager& money = addMoneyManager(24000);
    BoatCollection& collection = addCollection();
    frames(2);
    // 24000 + 30000 = 54000, which lies in the second range but short of the 80000 of the third.
    money.AddMoney(30000); // the skiff
    seconds(1);
    EXPECT_EQ(engine::SettingsStore::instance().getInt("Boat1"), 1);
    EXPECT_EQ(tiles(collection)[1], "Unlocked: Tier 2 / Skiff");
    EXPECT_EQ(tiles(collection).size(), 4u);
    // Only the tier that was reached is stored; the next one stays at 0.
    EXPECT_EQ(engine::SettingsStore::instance().getInt("Boat2"), 0);
}

} // namespace
