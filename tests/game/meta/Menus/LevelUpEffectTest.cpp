/*
 * Shows two models in a row through one effect and checks what remains under it after a frame: the
 * second model alone, active, at the holder's position and on the effect's layer. The models are
 * parsed from small JSON templates, so the test needs no content files.
 */
#include "../../Project/CourseFixture.h"

#include "meta/Menus/LevelUpEffect.h"

namespace {

class LevelUpEffectTest : public CourseFixture {};

// The root starts inactive and its child sits on layer 3, so the test can tell that Show switches
// the model on and moves the whole tree to UILayer. The name goes into the JSON unescaped and must
// not contain quotes or backslashes.
std::shared_ptr<engine::Template> levelUpModel(const char* name) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "shown model");
    return engine::Template::parse(std::string(R"({"root": {"name": ")") + name +
                                       R"(", "active": false, "children": [{"name": "Hull", "layer": 3}]}})",
                                   errors);
}

TEST_F(LevelUpEffectTest, ShowsOneModelAtATimeOnTheUiLayerTurnedAsAsked) {
    LevelUpEffect* effect = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("LevelUp");
        holder.transform().setPosition({4, 2, 0});
        holder.transform().setEulerAngles({0, 90, 0});
        effect = &holder.addComponent<LevelUpEffect>();
        effect->UILayer = 7;
    }
    // Both calls come before any frame runs, so the second has to replace a model that was only
    // just made.
    effect->Show(levelUpModel("Skiff"), {0, 45, 0});
    effect->Show(levelUpModel("Gunboat"), {0, 30, 0});
    frames(1);
    ASSERT_TRUE(effect->Model());
    EXPECT_EQ(effect->Model()->name(), "Gunboat");
    EXPECT_EQ(effect->transform().children().size(), 1u) << "the first model is gone";
    EXPECT_TRUE(effect->Model()->activeSelf());
    EXPECT_NEAR(glm::distance(effect->Model()->transform().position(), glm::vec3(4, 2, 0)), 0.0f, 1e-4f);
    // The holder is itself turned by 90 degrees, yet 30 is expected, not 120: the requested angle
    // is not added to the holder's.
    EXPECT_NEAR(effect->Model()->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_EQ(effect->gameObject().layer(), 7);
    EXPECT_EQ(effect->Model()->layer(), 7);
    EXPECT_EQ(effect->Model()->transform().find("Hull")->gameObject().layer(), 7);
}

} // namespace
