#pragma once
// Marks where a level scene's screen shows race icons; the screen controller puts them under it.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Ludra::Race::UI {

class RaceEventIconLayout final : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> hideObjects;

    static void describe(engine::Fields<RaceEventIconLayout>& f);

protected:
    // Hides hideObjects and asks the feature, once ready, to refresh its icons into this place.
    void onCreate() override;
    void onDestroy() override;

private:
    engine::ListenerId _readyListener;
};

} // namespace Ludra::Race::UI
