/*
 * Turns the game's static events into one plain record per level. A recorder subscribes in its
 * constructor, its handlers write straight into the public `figures`, and its destructor
 * unsubscribes them. Shots, hits and packs add up, while money and fire state keep the latest
 * value sent. Nothing resets the figures, so a caller copies them when a level ends and makes a
 * new recorder for the next.
 */
#pragma once
// What one runner level did, gathered from the game's events the way the run report will be: the
// gates passed (with their values), packs loaded and picked, rockets stacked per bucket, bucket gates
// opened, the run money at the end, the fire interval and range at the end, shots fired and hits.
#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Ammo/AmmoPackPickup.h"
#include "Project/Gates/Gate.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Project/Shop/MoneyManager.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct RunFigures {
    std::vector<std::pair<std::string, float>> gates;
    int packsLoaded = 0;
    int packsPicked = 0;
    std::vector<int> rocketsPerBucket;
    int bucketGatesOpened = 0;
    // The last amount announced, not a sum; it stays 0 if no money event arrives.
    float runMoney = 0;
    float fireInterval = 0;
    // The projectile's lifetime in seconds, not a distance. Like the interval, it stays 0 until
    // the fire state first changes.
    float fireRange = 0;
    int shots = 0;
    int hits = 0;

    // One line that tests both print and compare. Gates and racks appear in the order they
    // happened, and "packs 3/2" means three loaded and two picked.
    std::string summary() const {
        std::ostringstream out;
        out << "gates";
        for (const auto& [kind, value] : gates) out << " " << kind << ":" << value;
        out << " | packs " << packsLoaded << "/" << packsPicked << " | racks";
        for (int rockets : rocketsPerBucket) out << " " << rockets;
        out << " | bucket gates " << bucketGatesOpened << " | money " << runMoney << " | fire " << fireInterval << "s "
            << fireRange << "s | shots " << shots << " hits " << hits;
        return out.str();
    }
};

// Listens while it lives; `figures` is the level in progress.
class RunFiguresRecorder {
public:
    RunFigures figures;

    RunFiguresRecorder() {
        ids_.push_back(Gate::gatePassedEvent.add([this](const std::string& kind, float value) {
            figures.gates.emplace_back(kind, value);
        }));
        ids_.push_back(AmmoPack::packLoadedEvent.add([this](int) { ++figures.packsLoaded; }));
        ids_.push_back(AmmoPackPickup::packPickedEvent.add([this](int) { ++figures.packsPicked; }));
        ids_.push_back(AmmoBucket::bucketFinishedEvent.add([this](int rockets) { figures.rocketsPerBucket.push_back(rockets); }));
        ids_.push_back(AmmoBucket::bucketGateOpenedEvent.add([this](int) { ++figures.bucketGatesOpened; }));
        ids_.push_back(MoneyManager::moneyEvent.add([this](float money) { figures.runMoney = money; }));
        // Adds the shots in the volley, so a double shot counts as two.
        ids_.push_back(RunnerShooter::volleyEvent.add([this](int shots) { figures.shots += shots; }));
        fire_ = RunnerShooter::fireChangedEvent.add([this](const RunnerShooter::FireState&, const RunnerShooter::FireState& now) {
            figures.fireInterval = now.interval;
            figures.fireRange = now.lifetime;
        });
        hit_ = RunnerProjectile::hitEvent.add([this](engine::GameObject&) { ++figures.hits; });
    }
    ~RunFiguresRecorder() {
        // The indexes follow the order of the `push_back` calls in the constructor. A listener
        // added in the middle there shifts all the later ones, and ids would be handed to the
        // wrong events.
        Gate::gatePassedEvent.remove(ids_[0]);
        AmmoPack::packLoadedEvent.remove(ids_[1]);
        AmmoPackPickup::packPickedEvent.remove(ids_[2]);
        AmmoBucket::bucketFinishedEvent.remove(ids_[3]);
        AmmoBucket::bucketGateOpenedEvent.remove(ids_[4]);
        MoneyManager::moneyEvent.remove(ids_[5]);
        RunnerShooter::volleyEvent.remove(ids_[6]);
        RunnerShooter::fireChangedEvent.remove(fire_);
        RunnerProjectile::hitEvent.remove(hit_);
    }
    // A copy would hold the same listener ids and remove them a second time, while the handlers
    // went on writing to the first object.
    RunFiguresRecorder(const RunFiguresRecorder&) = delete;
    RunFiguresRecorder& operator=(const RunFiguresRecorder&) = delete;

private:
    std::vector<engine::ListenerId> ids_;
    engine::ListenerId fire_, hit_;
};
