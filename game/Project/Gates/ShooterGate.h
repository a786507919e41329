#pragma once
#include "Project/Gates/Gate.h"

#include <vector>

// A fire gate: raises the boat's fire rate (or, without `fireRate`, its range) by its value. Shots add
// one to the value.
class ShooterGate : public Gate {
public:
    bool fireRate = false;
    engine::Ref<engine::TextMesh3D> type;
    // The board's colour for a non-negative value: [fire rate, fire range]. A negative value shows red.
    std::vector<engine::Color> boardColors{engine::Color::fromHex(0x1f5fc0), engine::Color::fromHex(0xb85a00)};

    void Bump(float bump) override;
    void OnEnter(engine::GameObject& other) override;
    std::string Kind() const override { return fireRate ? "fireRate" : "fireRange"; }

    static void describe(engine::Fields<ShooterGate>& f);

protected:
    void onStart() override;
    void RefreshDisplay() override;
    std::string ValueText() const override;
};
