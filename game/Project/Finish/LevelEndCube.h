#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh3D.h"

#include <memory>

namespace engine {
class Template;
}

// A numbered cube of the finish strip: shots take their damage off its number and it bursts at zero,
// leaving a diamond; the boat running into one still ahead of its firing point stops dead there.
class LevelEndCube : public Quirn::Common::QuirnOnTrigger {
public:
    // The boat crashed into a cube.
    static inline engine::OwnedEvent<LevelEndCube> killEvent;
    // A cube burst under fire.
    static inline engine::OwnedEvent<LevelEndCube> burstEvent;

    std::shared_ptr<engine::Template> destroyParticle;
    int health = 1;
    engine::Ref<engine::TextMesh3D> text;
    std::shared_ptr<engine::Template> diamondTemplate;

    void Hit(float hit);
    void SetHealth(int number);
    void OnEnter(engine::GameObject& other) override;
    bool Crashed() const { return _kill; }

    static void describe(engine::Fields<LevelEndCube>& f);

protected:
    void onStart() override;

private:
    void ShowHealth();
    void Burst();

    bool _kill = false;
    bool _burst = false;
};
