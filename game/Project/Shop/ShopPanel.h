#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The shop's row of buttons on the start screen: it goes when the run starts, as the start prompt
// does, so that nothing is bought once the boat sails.
class ShopPanel : public engine::Component {
public:
    static void describe(engine::Fields<ShopPanel>&) {}

protected:
    void onCreate() override;

private:
    void Close();
};
