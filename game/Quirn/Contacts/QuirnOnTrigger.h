#pragma once
#include "engine/content/ContentEvent.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Quirn::Common {

// Base of everything the boat or a shot can touch: filters contacts by the other object's layer
// and by `complete`, and forwards them to overridable operations whose base versions raise the
// content-bound events.
class QuirnOnTrigger : public engine::Component {
public:
    // A money or damage announcement (gates, bucket gates, enemy shots): they raise it through
    // AnnounceGateMoney; anyone may listen.
    using GateEnterEvent = engine::OwnedEvent<QuirnOnTrigger, float>;
    static inline GateEnterEvent gateEnterEvent;

    engine::Ref<engine::ParticleSystem> onEnterEffect;
    std::vector<int> layers;
    engine::ContentEvent enterEvent;
    engine::ContentEvent exitEvent;
    // Set by subclasses once they are done: entries, 2D exits and collisions are ignored from then
    // on; 3D exits and stays still arrive.
    bool complete = false;

    virtual void OnEnter(engine::GameObject& other);
    virtual void OnEnter2D(engine::GameObject& other);
    // Raises enterEvent, not exitEvent: content relies on a 2D exit counting as an entry.
    virtual void OnExit2D(engine::GameObject& other);
    virtual void OnEnterCollision(const engine::Collision& collision);
    virtual void OnExit(engine::GameObject& other);
    virtual void OnStay(engine::GameObject& other);

    bool AcceptsLayer(int layer) const;

    static void describe(engine::Fields<QuirnOnTrigger>& f);

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;

protected:
    // Raises gateEnterEvent for the gates and hazards built on this class.
    static void AnnounceGateMoney(float money) { gateEnterEvent.raise(money); }
};

} // namespace Quirn::Common
