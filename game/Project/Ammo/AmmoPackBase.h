#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

// A pack's place on the course: it builds the pack of the announced upgrade level (the pack offer
// announces it when the scene starts), and a bigger one after a watched upgrade.
class AmmoPackBase : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> ammoPacks;

    // A level past the last template builds the last one: a content update may have fewer levels
    // than a stored upgrade.
    void UpgradeAmmoPacks(int ammoPackIdnex);
    engine::GameObject* CurrentPack() const { return _ammoPack.get(); }

    static void describe(engine::Fields<AmmoPackBase>& f);

protected:
    void onCreate() override;

private:
    engine::Ref<engine::GameObject> _ammoPack;
};
