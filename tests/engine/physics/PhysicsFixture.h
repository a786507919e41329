/*
 * Gives the physics tests a ready world and one-line helpers for building objects in it. A test
 * places objects, adds bodies or recorders, then calls steps() to advance the world and reads
 * either a physics query or the shared log. Recorders append to that log as callbacks arrive, so
 * it holds the contacts of all recorded objects in one sequence, and squeezed() shortens it for
 * comparison.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// Writes every contact call its object receives as "<receiver> <kind> <other>", e.g. "shot trigger-enter gate".
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(std::vector<std::string>& log) : log_(&log) {}

    void onTriggerEnter(Collider& other) override { write("trigger-enter", other); }
    void onTriggerStay(Collider& other) override { write("trigger-stay", other); }
    void onTriggerExit(Collider& other) override { write("trigger-exit", other); }
    void onCollisionEnter(const Collision& collision) override {
        // Copies the whole record, so it can still be read after the callback ends. Stay and exit
        // calls leave it alone.
        last = collision;
        write("collision-enter", *collision.collider);
    }
    void onCollisionStay(const Collision& collision) override { write("collision-stay", *collision.collider); }
    void onCollisionExit(const Collision& collision) override { write("collision-exit", *collision.collider); }

    Collision last; // the latest enter record (pointers valid while both objects live)

private:
    void write(const char* kind, Collider& other) {
        // The receiver comes first and single spaces separate the parts; the sweep tests cut these
        // lines apart by the suffix " trigger-enter <other>", so a change of format breaks them.
        log_->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
    }
    std::vector<std::string>* log_;
};

// A closed cube of `half` around the origin, for mesh colliders.
inline std::shared_ptr<Mesh> cubeMesh(float half) {
    auto mesh = std::make_shared<Mesh>("cube");
    // The corner number's bits choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
    // is therefore (half, -half, half).
    for (int corner = 0; corner < 8; ++corner)
        mesh->vertices.push_back({(corner & 1) ? half : -half, (corner & 2) ? half : -half, (corner & 4) ? half : -half});
    // Two triangles per face, wound counter-clockwise seen from outside, so each right-handed
    // normal points outwards.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->markChanged();
    return mesh;
}

// A world stepped one physics step (0.02 s) per frame.
class PhysicsFixture : public ::testing::Test {
protected:
    // Layer settings are static and outlive a test, so they are reset on both sides of it.
    PhysicsFixture() { Layers::reset(); }
    ~PhysicsFixture() override { Layers::reset(); }

    void steps(int count) {
        for (int i = 0; i < count; ++i) world.frame(world.clock().fixedDeltaTime);
    }
    PhysicsWorld& physics() { return PhysicsWorld::of(world); }

    GameObject& object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& created = GameObject::create(name);
        created.transform().setPosition(position);
        return created;
    }
    // `size` is the full edge length, while the box queries take half extents: size 2 at z = 10
    // spans 9 to 11.
    GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false) {
        GameObject& created = object(name, position);
        created.addComponent<BoxCollider>(size).setTrigger(trigger);
        return created;
    }
    Rigidbody& body(GameObject& target, bool kinematic = false, bool gravity = true) {
        Rigidbody& added = target.addComponent<Rigidbody>();
        added.setKinematic(kinematic);
        added.setUseGravity(gravity);
        return added;
    }
    ContactRecorder& record(GameObject& target) { return target.addComponent<ContactRecorder>(log); }

    // The log with runs of one line squeezed to "line xN" so sequences read at a glance.
    std::vector<std::string> squeezed() const {
        // Only neighbouring repeats merge: a, a, b, a gives "a x2", "b", "a".
        std::vector<std::string> out;
        std::string previous;
        int run = 0;
        const auto flush = [&] {
            if (run > 0) out.push_back(run == 1 ? previous : previous + " x" + std::to_string(run));
        };
        for (const std::string& line : log) {
            if (line == previous) {
                ++run;
                continue;
            }
            // Must run before `previous` is overwritten, since it writes out the old line. At the
            // first line the run is still 0 and nothing is written.
            flush();
            previous = line;
            run = 1;
        }
        // The last run has no later line to end it.
        flush();
        return out;
    }

    World world;
    std::vector<std::string> log;
};

} // namespace engine::testing
