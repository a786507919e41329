// The damage number after a hit: its value, colour, shake and where it rises.
#include "../Reward/RewardFixture.h"

#include "LevelEnd/ShotFeedback/ShootFeedback.h"
#include "Quirn/Feedback/CameraShake.h"
#include "engine/render/TextMesh3D.h"

#include <vector>

namespace {

// Fires hits at a ShootFeedback and checks the number it announces and draws. The fixture builds a
// text template, a tagged camera with a shake and the feedback component, and records each
// announced count in numbers. A test first gives SetFeedback a chunk's position, then
// StartShowFeedback the chunk count; without the first call the second shows nothing.
const engine::Color kLow{1, 1, 1, 1};
const engine::Color kMid{1, 0.8f, 0.2f, 1};
const engine::Color kHigh{1, 0.2f, 0.1f, 1};

class DamageNumber : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        engine::ErrorContext errors(engine::ReadMode::Strict, "damage-text.json");
        text = engine::Template::parse(R"({ "root": { "name": "DamageText",
            "components": [ { "type": "TextMesh3D", "text": "" }, { "type": "Tweener", "text": "#self" } ],
            "id": "self" } })",
                                       errors);
        ASSERT_TRUE(text) << errors.message();
        engine::World::ActivationBatch batch(world);
        engine::GameObject& cameraObject = engine::GameObject::create("ShootingCamera");
        cameraObject.setTag("ShootingCamera");
        shake = &cameraObject.addComponent<Quirn::Common::CameraShake>();
        feedback = &engine::GameObject::create("Feedback").addComponent<ShootFeedback>();
        feedback->lowDamageColor = kLow;
        feedback->midDamageColor = kMid;
        feedback->highDamageColor = kHigh;
        feedback->damageText = text;
        // The event is static and the lambda holds this, so TearDown has to remove the listener
        // before the fixture is gone, or a later hit would write into a dead vector.
        shown = ShootFeedback::damageShownEvent.add([this](int count) { numbers.push_back(count); });
    }
    void TearDown() override {
        ShootFeedback::damageShownEvent.remove(shown);
        RewardFixture::TearDown();
    }
    engine::TextMesh3D* number() {
        auto texts = engine::findObjectsOfType<engine::TextMesh3D>();
        // Null when no text is found, which the hit test also uses to tell that the number has
        // gone.
        return texts.empty() ? nullptr : texts.back();
    }

    std::shared_ptr<engine::Template> text;
    Quirn::Common::CameraShake* shake = nullptr;
    ShootFeedback* feedback = nullptr;
    engine::ListenerId shown;
    std::vector<int> numbers;
};

struct HitCase {
    int chunks;
    engine::Color color;
    bool shakes;
};

class DamageNumberByHit : public DamageNumber, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DamageNumberByHit, AHundredAChunkPlusUnderFiftyInTheColourOfItsSizeRisingFromTheFirstLooseChunk) {
    frames(1);
    feedback->SetFeedback({4, 20, 400}, 30);
    // The text is still expected at x 4, y 20, so this second position must not replace the first.
    feedback->SetFeedback({-9, 5, 410}, 30); // a later chunk of the same hit
    feedback->StartShowFeedback(GetParam().chunks);
    ASSERT_EQ(numbers.size(), 1u);
    const int low = GetParam().chunks * 100;
    EXPECT_GE(numbers[0], low);
    EXPECT_LT(numbers[0], low + 50);
    engine::TextMesh3D* shownText = number();
    ASSERT_TRUE(shownText);
    EXPECT_EQ(shownText->text, "<bounce>" + std::to_string(numbers[0]) + "</bounce>");
    EXPECT_EQ(shownText->color, GetParam().color);
    EXPECT_EQ(shownText->transform().position(), glm::vec3(4, 20, 375)) << "25 units towards the camera";
    frames(2);
    EXPECT_EQ(shake->transform().position() != glm::vec3(0.0f), GetParam().shakes) << "the shooting camera shakes";
    EXPECT_TRUE(shownText->enabled()) << "shown after a frame";
    seconds(ShootFeedback::kTextSeconds + 0.1);
    EXPECT_FALSE(number()) << "gone once it has faded";
}

// The part under fifty cannot move a case into another tier: 12 chunks give 1200 to 1249 (high), 6
// give 600 to 649 (mid), 4 give 400 to 449 and 1 gives 100 to 149 (both low). Only the high case
// shakes the camera.
INSTANTIATE_TEST_SUITE_P(DamageNumber, DamageNumberByHit,
                         ::testing::Values(HitCase{12, kHigh, true}, HitCase{6, kMid, false}, HitCase{4, kLow, false},
                                           HitCase{1, kLow, false}));

TEST(DamageTier, FiveHundredIsLowAboveIsMidAThousandIsHigh) {
    using Tier = ShootFeedback::Tier;
    // Each edge is tried from both sides: 500 still counts as low and 501 is mid, 999 is still mid
    // and 1000 is already high.
    for (const auto& [count, tier] : {std::pair{0, Tier::Low}, std::pair{500, Tier::Low}, std::pair{501, Tier::Mid},
                                      std::pair{999, Tier::Mid}, std::pair{1000, Tier::High}})
        EXPECT_EQ(ShootFeedback::TierOf(count), tier) << count;
}

TEST_F(DamageNumber, AHitWithNoLooseChunkShowsNothingAndEachHitShowsOne) {
    frames(1);
    feedback->StartShowFeedback(3);
    EXPECT_TRUE(numbers.empty());
    feedback->SetFeedback({0, 0, 0}, 1);
    feedback->StartShowFeedback(2);
    // The report before this one used up the position, so the same chunk count now adds nothing to
    // numbers.
    feedback->StartShowFeedback(2);
    EXPECT_EQ(numbers.size(), 1u) << "the second report had no chunk of its own";
}

} // namespace
