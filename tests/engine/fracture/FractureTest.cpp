/*
 * Checks how a fractured object holds together and comes apart. Tests build pieces from unit cubes
 * under a FractureRoot, which turns them into fragments and links those that share a face, and an
 * AnchorZone then marks the ones that are fixed. Pieces are freed by a direct call, by destroying
 * a neighbour or by an impact, and running frames lets the root free whatever has lost its path to
 * an anchor. The checks read activation logs, freed indices, heights and edge counts, so they
 * depend on fragments being numbered in the order the pieces were made.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/fracture/AnchorZone.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/fracture/FragmentGraphBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/geometry/MeshFilter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Bits 0, 1 and 2 of the corner number choose the positive side on x, y and z, so corner 5 is
// (0.5, -0.5, 0.5).
std::shared_ptr<Mesh> unitCube() {
    auto mesh = std::make_shared<Mesh>("cube");
    for (int corner = 0; corner < 8; ++corner)
        mesh->vertices.push_back({(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f});
    // Twelve triangles, two for each face, in the order -z, +z, -y, +y, -x, +x.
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
        // Cleared after use, so one assignment causes one activation.
        target = nullptr;
    }
};

// A column of unit cubes standing on an anchoring zone around the bottom one.
class Column : public ::testing::Test {
protected:
    static constexpr int kHeight = 5;

    Column() {
        // Layer state is static and could carry over from an earlier test, so it is reset before
        // any object is made.
        Layers::reset();
        root = &buildColumn("column", glm::vec3(0.0f), true);
        for (int level = 0; level < kHeight; ++level) {
            Fragment& piece = *root->fragment(level);
            piece.activation.add([this, &piece] {
                // What the notification sees: a body already there, the piece not yet moved.
                const Rigidbody* body = piece.gameObject().getComponent<Rigidbody>();
                const bool ready = body && !body->isKinematic();
                // Exact comparison works because the column stands at height 0 and piece n is
                // placed at y = n, which a float holds exactly.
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
        // The order matters: the pieces and their meshes must be in place before initialise()
        // collects them, and anchoring follows because it works on the finished fragments.
        FractureRoot& built = rootObject.addComponent<FractureRoot>();
        built.fragmentMass = 1;
        built.initialise();
        // Piece 0 spans y from -0.5 to 0.5 and overlaps the zone. Piece 1 starts at 0.5, above the
        // zone's reach, so it stays unanchored.
        if (anchored) rootObject.addComponent<AnchorZone>(glm::vec3(0, -0.4f, 0), glm::vec3(2, 0.5f, 2)).anchorByOverlap(built);
        return built;
    }
    void frames(int count) {
        // Each frame lasts exactly one fixed step, so the frame counts in the tests stand for the
        // same amount of simulated time on each run.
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
    // The comparison is ordered, so neighbours have to be listed by ascending index.
    EXPECT_EQ(std::vector<std::uint32_t>(middle.begin(), middle.end()), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(root->anchoredCount(), 1);
    EXPECT_TRUE(root->fragment(0)->anchored());
}

TEST_F(Column, FrozenPiecesStayPutUnderGravity) {
    frames(25);
    // Exact equality rules out even a tiny drift, which a frozen piece that was still being
    // simulated might show.
    for (int level = 0; level < kHeight; ++level) EXPECT_EQ(heightOf(level), static_cast<float>(level));
    EXPECT_EQ(root->activatedCount(), 0);
}

TEST_F(Column, AnExplicitActivationFreesThatPieceAloneAndItFalls) {
    root->fragment(kHeight - 1)->activate();
    root->fragment(kHeight - 1)->activate(); // once only
    // No frame has run yet, so the notification must come from inside activate() itself, and the
    // second call must add nothing.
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
    // Piece 1 is missing from the log because it was destroyed, not activated. The others are
    // logged while still in place, so they are released before physics has moved them.
    EXPECT_EQ(log, (Lines{"piece2 ready unmoved", "piece3 ready unmoved", "piece4 ready unmoved"}));
    EXPECT_FALSE(root->fragment(0)->activated());
    frames(30);
    EXPECT_EQ(log.size(), 3u); // each once
    EXPECT_LT(heightOf(4), 3.5f);
    EXPECT_EQ(heightOf(0), 0.0f);
}

TEST_F(Column, WithAReleaseLimitTheCutOffPiecesFallOverTheNextFramesEachOnce) {
    // Three pieces are cut off but two may go per frame. Piece 1, activated directly, does not use
    // up the limit, so the first frame ends with three log entries and the next one adds piece 4.
    root->connectivityReleasesPerFrame = 2;
    frames(1);
    root->fragment(1)->activate(); // cuts off pieces 2, 3 and 4
    frames(1);
    EXPECT_EQ(log, (Lines{"piece1 ready unmoved", "piece2 ready unmoved", "piece3 ready unmoved"}))
        << "two by connectivity in the frame of the break";
    frames(1);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "piece4 ready unmoved");
    frames(30);
    EXPECT_EQ(log.size(), 4u) << "each once";
    EXPECT_EQ(root->activatedCount(), 4);
    EXPECT_FALSE(root->fragment(0)->activated());
}

TEST_F(Column, ActivatingALowPieceDuringAFrameFreesTheRestBeforeTheFrameEnds) {
    frames(1);
    // The break happens in the update phase of the next frame. Pieces 3 and 4 can be in the log by
    // its end only if lost support is looked for after that point in the same frame.
    breaker->target = root->fragment(2);
    frames(1);
    EXPECT_EQ(log, (Lines{"piece2 ready unmoved", "piece3 ready unmoved", "piece4 ready unmoved"}));
    EXPECT_EQ(root->activatedCount(), 3);
}

TEST_F(Column, WithoutAnchorsNothingFallsByItself) {
    // Placed ten units along x, clear of the fixture's own column.
    FractureRoot& loose = buildColumn("loose", {10, 0, 0}, false);
    frames(1);
    destroy(loose.fragment(1)->gameObject());
    frames(2);
    // No piece here has a path to an anchor, even before the break. Treating that as lost support
    // would free the whole column, so a root without anchors must release nothing.
    EXPECT_EQ(loose.activatedCount(), 0);
    EXPECT_EQ(loose.fragment(4)->transform().position().y, 4.0f);
}

TEST_F(Column, APieceWithTheGamesTriggerColliderGetsASolidOneWhenFreed) {
    GameObject& chunkRoot = GameObject::create("monster");
    chunkRoot.transform().setPosition({20, 0, 0});
    GameObject& chunk = GameObject::create("chunk");
    // Keeping the local pose, which is still at the origin, puts the chunk at its root's position,
    // (20, 0, 0).
    chunk.transform().setParent(&chunkRoot.transform(), false);
    chunk.addComponent<MeshFilter>(unitCube());
    chunk.addComponent<BoxCollider>().setTrigger(true);
    GameObject& ground = GameObject::create("ground");
    // The box is one unit high, so its top lies at -2.5 and a unit cube resting on it has its
    // centre at -2.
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

// Reuses the anchored column, built afresh for each drop height.
class Impacts : public Column, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impacts, OnlyAFastEnoughBodyFreesAPiece) {
    const ImpactCase& impact = GetParam();
    // Speed grows with the square root of the height, so by the same measure a drop of 0.2 reaches
    // about 2 and stays under the threshold, while a drop of 3 reaches about 7.6 and passes it.
    root->impactThreshold = 5.0f; // a 1.3-unit drop reaches 5 units a second
    GameObject& ball = GameObject::create("ball");
    // The top piece ends at y = 4.5. Adding the ball's radius leaves dropHeight as the clear gap,
    // so a drop of 3 starts the centre at 7.75.
    ball.transform().setPosition({0, kHeight - 0.5f + 0.25f + impact.dropHeight, 0});
    ball.addComponent<SphereCollider>(0.25f);
    ball.addComponent<Rigidbody>();
    frames(80);
    EXPECT_EQ(root->fragment(kHeight - 1)->activated(), impact.frees);
    // Even the hard drop may free only the piece it hits; the one below keeps its hold.
    EXPECT_FALSE(root->fragment(kHeight - 2)->activated());
}

// Pieces made of unit cells, to check that touching means sharing a face.
class Shapes : public ::testing::Test {
protected:
    using Cells = std::vector<glm::ivec3>;

    Shapes() { Layers::reset(); }

    // A piece's mesh: every face of each of its cells, as the game's chunk meshes are unions of cubes.
    static std::shared_ptr<Mesh> cellsMesh(const Cells& cells) {
        auto mesh = std::make_shared<Mesh>("piece");
        const auto cube = unitCube();
        // A cell's coordinates are the centre of its cube, so cells one apart share a face plane
        // halfway between them.
        for (const glm::ivec3& cell : cells) mesh->append(*cube, glm::translate(glm::mat4(1.0f), glm::vec3(cell)));
        mesh->markChanged();
        return mesh;
    }
    // Returns the piece's fragment index.
    int piece(const Cells& cells) {
        GameObject& object = GameObject::create("piece" + std::to_string(pieces.size()));
        // The objects all stay at the root's origin because the offsets are in the meshes.
        // Positions therefore say nothing about where a piece sits, and the tests look at freed()
        // instead.
        object.transform().setParent(&rootObject.transform());
        object.addComponent<MeshFilter>(cellsMesh(cells));
        pieces.push_back(&object);
        // This matches the fragment index as long as the root numbers its fragments in the order
        // the children were added.
        return static_cast<int>(pieces.size()) - 1;
    }
    // Builds the root over the pieces made so far; cells with y = 0 stand on the anchoring zone.
    void finish() {
        root = &rootObject.addComponent<FractureRoot>();
        root->fragmentMass = 1;
        root->initialise();
        // Cells at y = 0 reach down to -0.5 and into the zone, while cells at y = 1 start at 0.5
        // and stay clear of it. It has to follow initialise(), which creates the fragments to be
        // anchored.
        rootObject.addComponent<AnchorZone>(glm::vec3(0, -0.3f, 0), glm::vec3(100, 0.3f, 100)).anchorByOverlap(*root);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(world.clock().fixedDeltaTime);
    }
    // Lists indices in ascending order, whatever order the pieces were freed in.
    std::vector<int> freed() const {
        std::vector<int> indices;
        for (int i = 0; i < root->fragmentCount(); ++i)
            if (root->fragment(i)->activated()) indices.push_back(i);
        return indices;
    }

    // Must stay above rootObject: members are initialised in declaration order, and that
    // initialiser already creates an object.
    World world;
    GameObject& rootObject = GameObject::create("root");
    std::vector<GameObject*> pieces;
    FractureRoot* root = nullptr;
};

TEST_F(Shapes, InABlockOfCubesOnlyFaceNeighboursTouch) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) piece({{x, y, z}});
    finish();
    // Along each of the three axes there are 4 × 4 rows with 3 contacts each, 144 in all.
    EXPECT_EQ(root->graph().edgeCount(), 3u * 4 * 4 * 3) << "no contact along edges or at corners";
    std::size_t most = 0;
    for (int i = 0; i < root->fragmentCount(); ++i) most = std::max(most, root->graph().neighbours(i).size());
    // A cube inside the block touches one neighbour on each of its six faces; diagonal contacts
    // would push this higher.
    EXPECT_EQ(most, 6u);
    EXPECT_EQ(root->graph().neighbours(0).size(), 3u) << "a corner cube";
}

TEST_F(Shapes, SetUpOverSeveralStepsItIsTheSameWhole) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) piece({{x, y, z}});
    root = &rootObject.addComponent<FractureRoot>();
    // Starts at one because the call that returns true ends the loop without being counted in its
    // body.
    int steps = 1;
    while (!root->initialiseStep(10)) {
        EXPECT_FALSE(root->initialised());
        // Frames run while the root is only partly set up, so it has to cope with being updated in
        // that state.
        frames(1);
        ++steps;
    }
    // Seven take on the pieces, one groups their faces by plane; the search of 768 triangles, 120 a
    // call (ten cubes' worth), takes the rest.
    EXPECT_GE(steps, 7 + 1 + 768 / 120) << steps;
    EXPECT_TRUE(root->initialised());
    EXPECT_EQ(root->fragmentCount(), 64);
    EXPECT_EQ(root->graph().edgeCount(), 3u * 4 * 4 * 3);
}

// The search spread over calls of any size finds the same neighbours as in one go.
TEST(FragmentGraphBuilder, AnySearchBudgetGivesTheSameGraph) {
    std::vector<FragmentGraph::Triangle> triangles;
    const auto cube = unitCube();
    std::uint32_t fragment = 0;
    // A 5 × 3 × 2 block of cubes, one fragment each, with a tilted cube that touches nothing.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 2; ++z, ++fragment)
                for (std::size_t i = 0; i < cube->indices.size(); i += 3) {
                    const glm::vec3 at(x, y, z);
                    triangles.push_back({at + cube->vertices[cube->indices[i]], at + cube->vertices[cube->indices[i + 1]],
                                         at + cube->vertices[cube->indices[i + 2]], fragment});
                }
    // The block ends at x = 4.5, and a unit cube centred at 8 reaches no nearer than about 7.1
    // however it is turned.
    const glm::mat4 tilt = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(8, 0, 0)), 0.4f, glm::vec3(1, 1, 0));
    for (std::size_t i = 0; i < cube->indices.size(); i += 3)
        triangles.push_back({glm::vec3(tilt * glm::vec4(cube->vertices[cube->indices[i]], 1)),
                             glm::vec3(tilt * glm::vec4(cube->vertices[cube->indices[i + 1]], 1)),
                             glm::vec3(tilt * glm::vec4(cube->vertices[cube->indices[i + 2]], 1)), fragment});
    // The block used indices 0 to 29 and left fragment at 30 for the tilted cube, which makes 31
    // nodes.
    const std::size_t count = fragment + 1;
    const FragmentGraph whole = FragmentGraph::fromTriangles(triangles, count, 0.02f);
    // Contacts along x, y and z are 24, 20 and 15, so 59 edges; the tilted cube adds none.
    ASSERT_EQ(whole.edgeCount(), 4u * 3 * 2 + 5u * 2 * 2 + 5u * 3 * 1);
    for (const std::size_t budget : {std::size_t(1), std::size_t(7), std::size_t(100)}) {
        // The builder is used in a fixed order: add all triangles, call search until it returns
        // true, then finish.
        FragmentGraphBuilder builder(0.02f);
        for (const auto& triangle : triangles) builder.add(triangle);
        int calls = 0;
        while (!builder.search(budget)) ++calls;
        // Only calls that left work to do are counted, so this shows that the budget really splits
        // the search.
        EXPECT_GT(calls, budget < 100 ? 10 : 1) << budget;
        const FragmentGraph stepped = builder.finish(count);
        ASSERT_EQ(stepped.nodeCount(), count);
        for (std::size_t node = 0; node < count; ++node) {
            const auto a = whole.neighbours(node), b = stepped.neighbours(node);
            // Lists are compared in order, so the budget must not change even the sequence of the
            // neighbours.
            EXPECT_EQ(std::vector<std::uint32_t>(a.begin(), a.end()), std::vector<std::uint32_t>(b.begin(), b.end()))
                << "budget " << budget << ", node " << node;
        }
    }
    // Fragments past the count take no part: the first ten are the x = 0 layer (seven edges), four
    // cubes of the next (four) and the four between them.
    EXPECT_EQ(FragmentGraph::fromTriangles(triangles, 10, 0.02f).edgeCount(), 15u);
}

TEST_F(Shapes, ACubeInsideAnLsBoxFallsWhenItsRealSupportGoes) {
    piece({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});                           // 0: the anchored base
    piece({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}}); // 1: an L over the rest
    const int support = piece({{2, 1, 0}});                                          // 2: on the base
    piece({{2, 2, 0}});                                                              // 3: on the support, in the L's box
    finish();
    // The edges are base to L, base to support and support to cube. Testing bounding boxes instead
    // of faces would also join the cube to the L and keep it up.
    EXPECT_EQ(root->graph().edgeCount(), 3u);
    frames(1);
    root->fragment(support)->activate();
    frames(1);
    EXPECT_EQ(freed(), (std::vector<int>{2, 3})) << "the L holds nothing it does not touch";
}

TEST_F(Shapes, AnArchStandsOnEitherPillarAndFallsWithoutBoth) {
    piece({{0, 0, 0}});                                               // 0, 1: feet, anchored
    piece({{4, 0, 0}});
    const int left = piece({{0, 1, 0}});                              // 2
    piece({{0, 2, 0}});                                               // 3
    const int right = piece({{4, 1, 0}});                             // 4
    piece({{4, 2, 0}});                                               // 5
    piece({{0, 3, 0}, {1, 3, 0}, {2, 3, 0}, {3, 3, 0}, {4, 3, 0}});   // 6: the span
    finish();
    frames(1);
    root->fragment(left)->activate();
    frames(1);
    // Piece 3 still reaches the ground the long way round, through 6, 5 and 4 to foot 1.
    EXPECT_EQ(freed(), (std::vector<int>{2})) << "the span and the other pillar still hold the left top";
    root->fragment(right)->activate();
    frames(1);
    // With 4 gone as well, pieces 3, 5 and 6 still touch each other but no longer reach a foot, so
    // they fall together. The feet are anchored and stay.
    EXPECT_EQ(freed(), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(Shapes, AHoleInAWallFreesNothingElse) {
    // Rows are the outer loop, so the cube at (x, y) has index y * 6 + x, and the hole at column 2
    // of row 1 is piece 8.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) piece({{x, y, 0}});
    finish();
    // Twenty contacts within the rows and eighteen between them.
    EXPECT_EQ(root->graph().edgeCount(), 5u * 4 + 6u * 3);
    frames(1);
    root->fragment(1 * 6 + 2)->activate(); // second row
    frames(1);
    EXPECT_EQ(freed(), (std::vector<int>{8})) << "the cubes above the hole hang on their side neighbours";
    // These six calls free 7, 9, 13, 15, 19 and 21 with no frame in between. Pieces 14 and 20 then
    // touch only each other, since 8 is already gone, and the next frame frees them too.
    root->fragment(1 * 6 + 1)->activate();
    root->fragment(1 * 6 + 3)->activate();
    root->fragment(2 * 6 + 1)->activate();
    root->fragment(2 * 6 + 3)->activate();
    root->fragment(3 * 6 + 1)->activate();
    root->fragment(3 * 6 + 3)->activate();
    frames(1);
    EXPECT_EQ(freed(), (std::vector<int>{7, 8, 9, 13, 14, 15, 19, 20, 21})) << "cut out on three sides, the column falls";
}

// The case name becomes the end of the test name, so names must be unique and made of characters
// GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Fracture, Impacts,
                         ::testing::Values(ImpactCase{"GentleDrop", 0.2f, false}, ImpactCase{"HardDrop", 3.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });
