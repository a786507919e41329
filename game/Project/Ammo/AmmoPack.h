#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh3D.h"

#include <vector>

namespace Quirn::Common {
class SFXManager;
}

// A pack of rockets on the course: each shot that hits it loads one rocket; full, it flies off into
// the current bucket (see AmmoPackPickup). Its capacity is the number of rocket models under `rockets`.
class AmmoPack : public engine::Component {
public:
    // Any pack that became full, with its capacity.
    static inline engine::OwnedEvent<AmmoPack, int> packLoadedEvent;

    engine::Event<> loadedEvent;
    engine::Ref<engine::GameObject> rockets;
    float rocketFinalPosition = 0.6f;
    engine::Ref<engine::TextMesh3D> counter;
    bool pick = false;

    void LoadAmmo();
    void Pick();
    int GetPower() const { return _power; }
    int Capacity() const { return static_cast<int>(_rockets.size()); }
    bool IsLoaded() const { return _loaded; }

    static void describe(engine::Fields<AmmoPack>& f);

protected:
    void onCreate() override;

private:
    void SetBackground(const engine::Color& color);

    int _power = 0;
    std::vector<engine::Ref<engine::GameObject>> _rockets;
    engine::Ref<Quirn::Common::SFXManager> _sfxManager;
    bool _loaded = false;
};
