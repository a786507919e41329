#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}
namespace Quirn::Common {
class SFXManager;
}
class GateBlock;

// A gate the boat drives through; most show a value its shots raise hit by hit. Plain gates pay run
// money; an `obstacle` is cleared by shooting it up to zero; a `levelMoney` gate pays coins. Gates side
// by side are twins: taking one makes the other inert.
class Gate : public Quirn::Common::QuirnOnTrigger {
public:
    static constexpr float kMoneyPerHit = 1000.0f;
    static constexpr float kObstaclePerHit = 3000.0f;
    // The board behind a gain and a loss: dark enough for the white value to read on it.
    static constexpr engine::Color kGainBoard{0.0f, 0.42f, 0.1f, 1.0f};
    static constexpr engine::Color kLossBoard{0.85f, 0.08f, 0.08f, 1.0f};

    // A coin gate was taken.
    static inline engine::OwnedEvent<Gate> pickUpEvent;
    // Any gate the boat took, with what it was (see Kind()) and the value it had.
    static inline engine::OwnedEvent<Gate, const std::string&, float> gatePassedEvent;

    bool obstacle = false;
    engine::Ref<GateBlock> gateBlock;
    engine::Ref<engine::GameObject> gatePositive;
    engine::Ref<engine::GameObject> gateNegative;
    bool levelMoney = false;
    engine::Ref<engine::TextMesh3D> text;
    std::shared_ptr<engine::Template> diamondTemplate;
    float money = 0.0f;
    engine::Ref<Gate> twinGate;
    engine::Ref<engine::MeshRenderer> board;
    engine::Ref<engine::Slider> healthBar;
    engine::Ref<Quirn::Common::SFXManager> sfxManager;

    // One shot hit the gate (the damage is not used).
    virtual void Bump(float bump);
    void OnEnter(engine::GameObject& other) override;

    // "money", "obstacle", "coin", "fireRate", "fireRange", "upgrade", "bucket".
    virtual std::string Kind() const;
    bool BlockedByWall() const;
    // Makes this gate and its twin ignore the boat from now on.
    void CompleteWithTwin();

    static void describe(engine::Fields<Gate>& f);

protected:
    friend class DoubleFireGate; // a gate the boat takes, though not one with a value

    // Raises gatePassedEvent for every kind of gate.
    static void AnnouncePassed(const std::string& kind, float value) { gatePassedEvent.raise(kind, value); }

    void onCreate() override;
    void onStart() override;

    // Text, sign and board for the current value.
    virtual void RefreshDisplay();
    virtual std::string ValueText() const;
    void ShowSign(bool show);
    void SetBoardColor(const engine::Color& color);

    // The first other gate beside this one (a box 10 wide each way, 1 deep) becomes its twin, both ways.
    void FindTwin();
    void PunchEnteringBoat(engine::GameObject& other);
    void PunchSelf();
    void DisableCollider();

    float _moneyCache = 0.0f;

private:
    void BumpObstacle();
    void FlashHealthBar(float value);
    void ClearObstacle();
    void PayCoins();
    void PayMoney();
};

// "1.5K$" and "-2K$".
std::string FormatGateMoney(float money);
