#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class FractureRoot;

// One piece of a FractureRoot: frozen in place (static colliders) until it is activated, then a free
// dynamic body. Activation, whatever causes it, raises `activation` once, before the piece moves; by
// then the object carries a dynamic Rigidbody and a solid collider, ready for an impulse.
class Fragment final : public Component {
public:
    Event<> activation;

    bool activated() const { return activated_; }
    void activate();
    // Moves on every activation of any fragment (lets a watcher of many pieces skip looking at each).
    static std::uint64_t activationCount() { return activations_; }
    bool anchored() const { return anchored_; }
    void setAnchored(bool anchored);

    FractureRoot* root() const { return root_.get(); }
    int index() const { return index_; }
    // The mass the body gets on activation.
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }

    std::string typeName() const override { return "Fragment"; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    friend class FractureRoot;
    void giveBody();

    inline static std::uint64_t activations_ = 0;
    Ref<FractureRoot> root_;
    int index_ = -1;
    float mass_ = 1.0f;
    bool activated_ = false;
    bool anchored_ = false;
    bool present_ = false;
};

} // namespace engine
