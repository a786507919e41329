/*
 * Keeps one pack on its place, built from the template list by upgrade level. It listens from
 * creation on, and each announced level replaces the pack that stands there.
 */
#include "Project/Ammo/AmmoPackBase.h"

#include "Project/Offers/AmmoPackUpgrade.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"

#include <algorithm>

ENGINE_COMPONENT(AmmoPackBase, "AmmoPackBase");

void AmmoPackBase::describe(engine::Fields<AmmoPackBase>& f) {
    f.field("ammoPacks", &AmmoPackBase::ammoPacks);
    f.method("UpgradeAmmoPacks", &AmmoPackBase::UpgradeAmmoPacks);
}

void AmmoPackBase::onCreate() { AmmoPackUpgrade::ammoUpgradeEvent.add(this, &AmmoPackBase::UpgradeAmmoPacks); }

void AmmoPackBase::UpgradeAmmoPacks(int ammoPackIdnex) {
    if (_ammoPack) engine::destroy(*_ammoPack);
    _ammoPack.reset();
    if (ammoPacks.empty()) {
        engine::log::warn("AmmoPackBase '{}' has no pack templates", gameObject().name());
        return;
    }
    const int last = static_cast<int>(ammoPacks.size()) - 1;
    // With three templates, level 5 builds index 2 and a negative level builds index 0.
    const auto& chosen = ammoPacks[static_cast<std::size_t>(std::clamp(ammoPackIdnex, 0, last))];
    // The old pack is already destroyed, so an empty template slot leaves the place bare.
    if (!chosen) return;
    _ammoPack = engine::instantiate(chosen, &transform());
}
