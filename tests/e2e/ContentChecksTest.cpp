// Shipped documents with one value made absurd: each is refused when it loads, with a message that
// names the file and the field, where the game would otherwise have accepted it and misbehaved later.
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/Records.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One row is one text edit and the refusal it must cause. The edit is made on the raw text before
// any parsing, so `shipped` has to match the file character for character, spaces and line breaks
// included.
struct BadValue {
    const char* what;
    const char* path;     // below content/
    const char* shipped;  // the text whose first occurrence is replaced
    const char* replaced; // what it becomes
    const char* ending;   // how the message ends: the field and the reason
};

// Each replacement has to leave valid JSON, so that the refusal comes from the field's check and
// not from the parser. Where an ending names a list index, it depends on the first match:
// `"health": 38,` must first occur in the third boat, because the message says `boats[2]`.
// Reordering the boats or retuning a value therefore means updating the row. Some rows match a
// neighbouring key as well, to pin the place, and others match only the component's type and
// insert the bad field after it.
const BadValue kBadValues[] = {
    {"negative coins", "templates/runner/coin_pickup.json", R"("coins": 10)", R"("coins": -10)",
     "object 'CoinPickup', component CoinPickup, field 'coins': expected values of at least 0"},
    {"box collider of no depth", "templates/runner/coin_pickup.json", R"("size": [1.6, 1.8, 1.0])",
     R"("size": [1.6, 1.8, 0])", "object 'CoinPickup', component BoxCollider, field 'size': expected values above 0"},
    {"inside-out 2D box collider", "templates/fight/fight_screens.json", "\"size\": [\n               142,",
     "\"size\": [\n               -142,", "component BoxCollider2D, field 'size': expected values above 0"},
    {"rotation over no time", "templates/runner/diamond.json", R"("rotateDuration": 1.2)", R"("rotateDuration": 0)",
     "component Tweener, field 'rotateDuration': expected values above 0"},
    {"negative shot cooldown", "templates/runner/boat.json", R"("shootCooldown": 0.4)", R"("shootCooldown": -0.4)",
     "component RunnerShooter, field 'shootCooldown': expected values of at least 0"},
    {"negative shot lifetime", "templates/runner/boat.json", R"("_projectileLifeTime": 1.0)",
     R"("_projectileLifeTime": -1.0)", "component RunnerShooter, field '_projectileLifeTime': expected values of at least 0"},
    {"negative runner projectile lifetime", "templates/runner/shot.json", R"("type": "RunnerProjectile",)",
     R"("type": "RunnerProjectile", "lifetime": -1,)", "component RunnerProjectile, field 'lifetime': expected values of at least 0"},
    {"negative fight projectile lifetime", "templates/fight/shot.json", R"("lifetime": 5)", R"("lifetime": -5)",
     "component Projectile, field 'lifetime': expected values of at least 0"},
    {"negative monster projectile lifetime", "templates/fight/fireball.json", R"("lifeTime": 4)", R"("lifeTime": -4)",
     "component MonsterProjectile, field 'lifeTime': expected values of at least 0"},
    {"negative monster attack delay", "templates/fight/fight_rig.json", R"("shootDelay": 0.6)", R"("shootDelay": -0.6)",
     "component MonsterAttackAbility, field 'shootDelay': expected values of at least 0"},
    {"negative sniper cooldown", "templates/fight/fight_rig.json", R"("type": "SniperController",)",
     R"("type": "SniperController", "cooldown": -1,)", "component SniperController, field 'cooldown': expected values of at least 0"},
    {"negative scale", "templates/fight/shot.json", R"("scale": [3, 3, 3])", R"("scale": [3, -3, 3])",
     "field 'scale': a scale is positive on every axis; a negative one would mirror the object"},
    {"boat without health", "config/boats.json", R"("health": 38,)", R"("health": 0,)",
     "field 'boats[2].health': expected values above 0"},
    {"negative boat cooldown", "config/boats.json", R"("runnerShootingCooldown": 0.3,)", R"("runnerShootingCooldown": -0.3,)",
     "field 'boats[3].runnerShootingCooldown': expected values of at least 0"},
    {"negative level-end cooldown", "config/boats.json", R"("levelEndShootCoolDown": 0.4, "health": 112)",
     R"("levelEndShootCoolDown": -0.4, "health": 112)", "field 'boats[7].levelEndShootCoolDown': expected values of at least 0"},
    {"negative boat projectile lifetime", "config/boats.json", R"("runnerProjectileLifeTime": 0.6,)",
     R"("runnerProjectileLifeTime": -0.6,)", "field 'boats[0].runnerProjectileLifeTime': expected values of at least 0"},
    {"money range upside down", "config/boats.json", R"("maxMoney": 79999.99,)", R"("maxMoney": 30000,)",
     "field 'boats[1].maxMoney': must not be below minMoney"},
};

// Returns the shipped text with the row's one edit made. A file that can't be loaded becomes empty
// text, so it fails the same check as a value that has since changed.
std::string edited(const BadValue& bad) {
    std::string text = engine::Resources::loadContentFile(bad.path).value_or("");
    const auto at = text.find(bad.shipped);
    EXPECT_NE(at, std::string::npos) << bad.path << " no longer holds " << bad.shipped;
    // EXPECT_NE doesn't stop the function, and replace() at npos would throw, so the edit is
    // skipped when nothing matched.
    if (at != std::string::npos) text.replace(at, std::string(bad.shipped).size(), bad.replaced);
    return text;
}

// Builds the template under an inactive holder, so no hook runs; what went wrong is in `errors`.
void buildTemplate(const std::string& text, engine::ErrorContext& errors) {
    // Declared first so that it is destroyed last, after the batch and the builder that were given
    // it.
    engine::World world;
    engine::World::ActivationBatch batch(world);
    engine::GameObject& holder = world.createObject("ContentCheck");
    holder.setActive(false);
    engine::DocumentBuilder builder(world, errors);
    const auto source = engine::Template::parse(text, errors);
    // A document that fails to parse or build never reaches finish(). Nothing is returned, because
    // the caller judges the outcome by the message in `errors` alone.
    if (source && builder.buildTemplate(*source, &holder.transform(), std::nullopt)) builder.finish();
}

class ContentChecks : public ::testing::TestWithParam<BadValue> {};

TEST_P(ContentChecks, RefuseTheDocumentNamingFileAndField) {
    const BadValue& bad = GetParam();
    // The loader takes paths below content/, while messages are expected to start with the full
    // name, so the prefix is added only here.
    const std::string file = std::string("content/") + bad.path;
    engine::ErrorContext errors(engine::ReadMode::Strict, file);
    const std::string text = edited(bad);
    // The folder picks the reader: config/ rows are read as a boat list, all others as templates.
    // A row for another config document would need a branch of its own.
    if (std::string(bad.path).starts_with("config/")) EXPECT_FALSE(engine::readRecordJson<BoatsScriptableObject>(text, errors));
    else buildTemplate(text, errors);
    // Only the two ends of the message are compared, so whatever stands between them, such as the
    // object's name in rows that leave it out, may change freely. An empty message fails here,
    // which is how a template that was wrongly accepted shows up.
    EXPECT_TRUE(errors.message().starts_with(file + ": ")) << errors.message();
    EXPECT_TRUE(errors.message().ends_with(bad.ending)) << errors.message();
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// "inside-out 2D box collider" becomes "insideout2Dboxcollider". Two descriptions that differ only
// in spaces or punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Shipped, ContentChecks, ::testing::ValuesIn(kBadValues), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* at = info.param.what; *at; ++at)
        if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
    return name;
});

// Has a suite name of its own because GoogleTest doesn't let TEST and TEST_P share one. The
// document is written inline, so the path serves only as the label in the message, which is
// compared whole.
TEST(ContentChecksBoats, AnEmptyBoatListIsRefused) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "content/config/boats.json");
    EXPECT_FALSE(engine::readRecordJson<BoatsScriptableObject>(R"({"boats": []})", errors));
    EXPECT_EQ(errors.message(), "content/config/boats.json: field 'boats': expected at least 1 entry, got 0");
}

} // namespace
