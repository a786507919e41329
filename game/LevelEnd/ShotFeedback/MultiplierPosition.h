#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <string>

// A place on a monster where a multiplier ring may hover. Each mark is used once in the whole game:
// the use is kept in the settings store under the mark's name, so names are unique across monsters.
class MultiplierPosition : public engine::Component {
public:
    bool setPositionOnStart = false;
    glm::vec3 position{0.0f};

    static void describe(engine::Fields<MultiplierPosition>& f);

    void Shot();
    bool IsActive() const { return _isActive; }
    // The settings key that holds the mark's use.
    static const std::string& Key(const MultiplierPosition& mark);

protected:
    void onCreate() override;
    void onStart() override;

private:
    bool _isActive = true;
};
