#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/fracture/AnchorZone.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/geometry/MeshFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

std::shared_ptr<Mesh> unitCube() {
    auto mesh = std::make_shared<Mesh>("cube");
    for (int corner = 0; corner < 8; ++corner)
        mesh->vertices.push_back({(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f});
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->markChanged();
    return mesh;
}

// Activates a fragment from inside a frame, the way game code does.
class Breaker : public Component {
public:
    Fragment* target = nullptr;
    void onUpdate() override {
        if (target) target->activate();
        target = nullptr;
    }
};

// A column of unit cubes standing on an anchoring zone around the bottom one.
class Column : public ::testing::Test {
protected:
    static constexpr int kHeight = 5;

    Column() {
        Layers::reset();
        root = &buildColumn("column", glm::vec3(0.0f), true);
        for (int level = 0; level < kHeight; ++level) {
            Fragment& piece = *root->fragment(level);
            piece.activation.add([this, &piece] {
                // What the notification sees: a body already there, the piece not yet moved.
                const Rigidbody* body = piece.gameObject().getComponent<Rigidbody>();
                const bool ready = body && !body->isKinematic();
                const bool unmoved = piece.transform().position().y == static_cast<float>(piece.index());
                log.push_back(piece.gameObject().name() + (ready ? " ready" : " no-body") + (unmoved ? " unmoved" : " moved"));
            });
        }
        breaker = &root->gameObject().addComponent<Breaker>();
    }
    FractureRoot& buildColumn(const std::string& name, const glm::vec3& at, bool anchored) {
        GameObject& rootObject = GameObject::create(name);
        rootObject.transform().setPosition(at);
        for (int level = 0; level < kHeight; ++level) {
            GameObject& piece = GameObject::create("piece" + std::to_string(level));
            piece.transform().setParent(&rootObject.transform());
            piece.transform().setLocalPosition({0, static_cast<float>(level), 0});
            piece.addComponent<MeshFilter>(unitCube());
        }
        FractureRoot& built = rootObject.addComponent<FractureRoot>();
        built.fragmentMass = 1;
        built.initialise();
        if (anchored) rootObject.addComponent<AnchorZone>(glm::vec3(0, -0.4f, 0), glm::vec3(2, 0.5f, 2)).anchorByOverlap(built);
        return built;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(world.clock().fixedDeltaTime);
    }
    float heightOf(int level) const { return root->fragment(level)->transform().position().y; }

    World world;
    FractureRoot* root = nullptr;
    Breaker* breaker = nullptr;
    Lines log;
};

} // namespace

TEST_F(Column, TouchingPiecesFormAChainAndOnlyTheBottomIsAnchored) {
    ASSERT_EQ(root->fragmentCount(), kHeight);
    EXPECT_EQ(root->graph().edgeCount(), 4u);
    const auto middle = root->graph().neighbours(2);
    EXPECT_EQ(std::vector<std::uint32_t>(middle.begin(), middle.end()), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(root->anchoredCount(), 1);
    EXPECT_TRUE(root->fragment(0)->anchored());
}

TEST_F(Column, FrozenPiecesStayPutUnderGravity) {
    frames(25);
    for (int level = 0; level < kHeight; ++level) EXPECT_EQ(heightOf(level), static_cast<float>(level));
    EXPECT_EQ(root->activatedCount(), 0);
}

TEST_F(Column, AnExplicitActivationFreesThatPieceAloneAndItFalls) {
    root->fragment(kHeight - 1)->activate();
    root->fragment(kHeight - 1)->activate(); // once only
    EXPECT_EQ(log, (Lines{"piece4 ready unmoved"}));
    EXPECT_TRUE(root->fragment(kHeight - 1)->activated());
    // The top piece held nothing up.
    frames(3);
    EXPECT_EQ(root->activatedCount(), 1);
    // Pushed sideways off the top, it falls past the column's foot and leaves the rest standing.
    root->fragment(kHeight - 1)->gameObject().getComponent<Rigidbody>()->addForce({3, 0, 0}, ForceMode::VelocityChange);
    frames(60);
    EXPECT_LT(heightOf(kHeight - 1), 0.0f);
    EXPECT_EQ(heightOf(kHeight - 2), static_cast<float>(kHeight - 2));
}

TEST_F(Column, RemovingThePieceThatHoldsTheColumnUpFreesEveryPieceAboveInThatFrame) {
    frames(1);
    destroy(root->fragment(1)->gameObject()); // removed at the end of the next frame
    frames(1);
    EXPECT_EQ(log, (Lines{"piece2 ready unmoved", "piece3 ready unmoved", "piece4 ready unmoved"}));
    EXPECT_FALSE(root->fragment(0)->activated());
    frames(30);
    EXPECT_EQ(log.size(), 3u); // each once
    EXPECT_LT(heightOf(4), 3.5f);
    EXPECT_EQ(heightOf(0), 0.0f);
}

TEST_F(Column, ActivatingALowPieceDuringAFrameFreesTheRestBeforeTheFrameEnds) {
    frames(1);
    breaker->target = root->fragment(2);
    frames(1);
    EXPECT_EQ(log, (Lines{"piece2 ready unmoved", "piece3 ready unmoved", "piece4 ready unmoved"}));
    EXPECT_EQ(root->activatedCount(), 3);
}

TEST_F(Column, WithoutAnchorsNothingFallsByItself) {
    FractureRoot& loose = buildColumn("loose", {10, 0, 0}, false);
    frames(1);
    destroy(loose.fragment(1)->gameObject());
    frames(2);
    EXPECT_EQ(loose.activatedCount(), 0);
    EXPECT_EQ(loose.fragment(4)->transform().position().y, 4.0f);
}

TEST_F(Column, APieceWithTheGamesTriggerColliderGetsASolidOneWhenFreed) {
    GameObject& chunkRoot = GameObject::create("monster");
    chunkRoot.transform().setPosition({20, 0, 0});
    GameObject& chunk = GameObject::create("chunk");
    chunk.transform().setParent(&chunkRoot.transform(), false);
    chunk.addComponent<MeshFilter>(unitCube());
    chunk.addComponent<BoxCollider>().setTrigger(true);
    GameObject& ground = GameObject::create("ground");
    ground.transform().setPosition({20, -3, 0});
    ground.addComponent<BoxCollider>(glm::vec3(10, 1, 10));
    FractureRoot& monster = chunkRoot.addComponent<FractureRoot>();
    monster.initialise();
    ASSERT_EQ(monster.fragmentCount(), 1);
    EXPECT_EQ(chunk.getComponents<Collider>().size(), 1u); // frozen: only the game's trigger
    monster.fragment(0)->activate();
    frames(100);
    // It fell and came to rest on the ground instead of passing through it.
    EXPECT_NEAR(chunk.transform().position().y, -2.0f, 0.1f);
}

struct ImpactCase {
    const char* name;
    float dropHeight; // of the ball above the top piece
    bool frees;
};

class Impacts : public Column, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impacts, OnlyAFastEnoughBodyFreesAPiece) {
    const ImpactCase& impact = GetParam();
    root->impactThreshold = 5.0f; // a 1.3-unit drop reaches 5 units a second
    GameObject& ball = GameObject::create("ball");
    ball.transform().setPosition({0, kHeight - 0.5f + 0.25f + impact.dropHeight, 0});
    ball.addComponent<SphereCollider>(0.25f);
    ball.addComponent<Rigidbody>();
    frames(80);
    EXPECT_EQ(root->fragment(kHeight - 1)->activated(), impact.frees);
    EXPECT_FALSE(root->fragment(kHeight - 2)->activated());
}

INSTANTIATE_TEST_SUITE_P(Fracture, Impacts,
                         ::testing::Values(ImpactCase{"GentleDrop", 0.2f, false}, ImpactCase{"HardDrop", 3.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });
