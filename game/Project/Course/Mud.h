#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

#include <vector>

class MudExit;
class PlayerController;

// A mud flat: while the boat stays inside it sails at half speed; it leaves at full speed from the
// next physics step. Push, StartMud and ExitMud are for content events. A boat that StartMud froze is
// let go when it leaves the mud or the mud goes away with the course, so it never stays stuck.
class Mud : public Quirn::Common::QuirnOnTrigger {
public:
    // The boat came into the mud (true) or left it (false): the report times the mud through it.
    static inline engine::OwnedEvent<Mud, bool> insideEvent;

    engine::Ref<engine::GameObject> mudBar;
    std::vector<engine::Ref<MudExit>> exits;
    bool isInside = false;

    void OnEnter(engine::GameObject& other) override;
    void OnStay(engine::GameObject& other) override;
    void OnExit(engine::GameObject& other) override;

    void Push(float speed);
    void StartMud(engine::Ref<engine::GameObject> other);
    void ExitMud();

    static void describe(engine::Fields<Mud>& f);

    std::string typeName() const override { return "Mud"; }

protected:
    void onDisable() override;

private:
    engine::Routine FreezeSoon(engine::Ref<PlayerController> player);
    PlayerController* Player() const;
    void LetGo();

    engine::Ref<PlayerController> _player; // the boat last seen inside
    engine::Ref<PlayerController> _frozen; // the boat StartMud froze, until it is let go
};
