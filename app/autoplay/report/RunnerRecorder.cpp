/*
 * Gathers the runner course from events alone, without sampling frames. Single happenings are
 * counted or appended directly, while bullets, enemy hit money and mud time are summed in members
 * and the new total is written after the event. levelBegan resets those members, so one recorder
 * can serve level after level. Mud time needs a pair of events: entering stores the time, leaving
 * adds the stay.
 */
#include "app/autoplay/report/RunnerRecorder.h"

#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Ammo/AmmoPackPickup.h"
#include "Project/Gates/Gate.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Project/Shop/MoneyManager.h"
#include "Project/Course/BranchSection.h"
#include "Project/Course/Mud.h"
#include "Project/Course/RunnerEnemyProjectile.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <string>

RunnerRecorder::RunnerRecorder() {
    listenToTheGates();
    listenToTheAmmo();
    listenToTheFire();
    listenToTheHazards();
}

void RunnerRecorder::listenToTheHazards() {
    record(RunnerEnemyProjectile::hitEvent, [this](ReportLevel& level, float money) {
        level.countFigure("enemyHits");
        // Hits worth 10 and 15 report 25; the number of hits is counted apart.
        enemyHitMoney_ += money;
        level.setFigure("enemyHitMoney", enemyHitMoney_);
    });
    record(Mud::insideEvent, [this](ReportLevel& level, bool inside) {
        const double now = engine::Time::timeAsDouble();
        if (inside) {
            // A repeated entry keeps the first time: in at 12, in again at 13 and out at 15 adds 3
            // seconds.
            if (mudSince_ < 0) mudSince_ = now;
            return;
        }
        // A leave without an entry heard in this level has no start to measure from and adds
        // nothing.
        if (mudSince_ < 0) return;
        mudSeconds_ += static_cast<float>(now - mudSince_);
        // A negative value means outside the mud; without this reset, a second leave would count
        // the same stay again.
        mudSince_ = -1;
        level.setFigure("mudSeconds", mudSeconds_);
    });
    record(BranchSection::sectionEnteredEvent,
           [](ReportLevel& level, BranchSection& section) { level.appendFigure("branches", section.gameObject().name()); });
}

void RunnerRecorder::listenToTheGates() {
    record(Quirn::Common::QuirnOnTrigger::gateEnterEvent, [](ReportLevel& level, float amount) {
        level.appendFigure("gateMoney", amount);
    });
    record(Gate::gatePassedEvent, [](ReportLevel& level, const std::string& kind, float value) {
        level.appendFigure("gatesPassed", engine::JsonValue::object().set("kind", kind).set("value", value));
    });
    // The amount replaces the column as received and is not summed.
    record(MoneyManager::moneyEvent, [](ReportLevel& level, float money) { level.set("runMoney", money); });
}

void RunnerRecorder::listenToTheAmmo() {
    record(AmmoPack::packLoadedEvent, [](ReportLevel& level, int) { level.countFigure("packsLoaded"); });
    record(AmmoPackPickup::packPickedEvent, [](ReportLevel& level, int) { level.countFigure("packsPicked"); });
    record(AmmoBucket::bucketFinishedEvent,
           [](ReportLevel& level, int rockets) { level.appendFigure("rocketsPerBucket", rockets); });
    record(AmmoBucket::bucketGateOpenedEvent, [](ReportLevel& level, int) { level.countFigure("bucketGatesOpened"); });
}

void RunnerRecorder::listenToTheFire() {
    record(RunnerShooter::fireChangedEvent,
           [](ReportLevel& level, const RunnerShooter::FireState&, const RunnerShooter::FireState& now) {
               // Only the new state is reported, so a level without a fire change has neither
               // figure.
               level.setFigure("fireInterval", now.interval);
               level.setFigure("fireLifetime", now.lifetime);
           });
    record(RunnerShooter::volleyEvent, [this](ReportLevel& level, int shots) {
        // The event carries the bullets of one volley, so volleys of 3 and 5 make 8 shots, whereas
        // hits grows by one per event.
        shots_ += shots;
        level.set("shots", shots_);
    });
    record(RunnerProjectile::hitEvent, [](ReportLevel& level, engine::GameObject&) { level.countFigure("hits"); });
}

void RunnerRecorder::levelBegan(ReportLevel& level, engine::World&) {
    shots_ = 0;
    enemyHitMoney_ = 0;
    mudSeconds_ = 0;
    mudSince_ = -1;
    // Both columns start at 0 rather than null, so a level without money or volleys still shows
    // numbers.
    level.set("runMoney", 0.0f);
    level.set("shots", shots_);
}
