/*
 * Collects one record per level from two sources, game events and a look at the world each frame,
 * and turns the records into JSON. The constructor subscribes handlers that reach the level in
 * progress through current() and drop what arrives between levels. observeFrame() opens and ends
 * levels and samples the boat. Both sources write into the last element of levels_, and inLevel_
 * tells whether that element is still open. write() ends an open level first, because the coin
 * totals are only filled in then.
 */
#include "app/autoplay/RunReport.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "LevelEnd/Setup/StartShooting.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Finish/LevelEndCube.h"
#include "LevelEnd/Monster/Monster.h"
#include "Ludra/Race/Examples/DemoRace.h"
#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Ammo/AmmoPackPickup.h"
#include "Project/Gates/Gate.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonWriter.h"

#include <cmath>

namespace {

// Every level scene holds a boat; the boot and transition scenes do not.
bool isLevelScene() { return PlayerController::Instance() != nullptr; }

// NaN and both infinities give the fallback, so the coin balance and the differences taken from it
// stay finite.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Adds to a list figure, creating it on first use.
void appendFigure(RunReport::Level& level, std::string_view name, engine::JsonValue value) {
    // The first value under a name creates the array. The lookup after it then succeeds in both
    // cases, so there is a list to push to.
    if (!level.figures.find(name)) level.figures.set(name, engine::JsonValue::array());
    level.figures.find(name)->push(std::move(value));
}

// A snapshot of one status. The handler stores it under a single name, so the report keeps the
// last status of the level and not a history.
engine::JsonValue raceFigure(const Ludra::Race::Examples::RaceStatus& status) {
    engine::JsonValue rivals = engine::JsonValue::array();
    for (const auto& rival : status.rivals)
        rivals.push(engine::JsonValue::object().set("name", rival.name).set("progress", rival.progress));
    return engine::JsonValue::object()
        .set("id", status.raceId)
        .set("state", status.state)
        .set("place", status.place)
        .set("progress", status.progress)
        .set("goal", status.goal)
        .set("rivals", std::move(rivals));
}

} // namespace

RunReport::RunReport() { listenToTheGame(); }

// The handlers capture this and sit in static events that outlive the report, so each has to be
// removed here or a later event would call into a destroyed object.
RunReport::~RunReport() {
    for (const auto& unsubscribe : unsubscribers_) unsubscribe();
}

template <class Event, class Handler> void RunReport::listen(Event& event, Handler handler) {
    const engine::ListenerId id = event.add(std::move(handler));
    // The event is captured by reference, not copied, so it must outlive the report. That holds
    // for the static events passed in this class.
    unsubscribers_.push_back([&event, id] { event.remove(id); });
}

// Every figure a game event announces. A feature that adds a figure raises an event; this is the one
// place that turns it into a number of the report.
void RunReport::listenToTheGame() {
    using Quirn::Common::LevelManager;
    using Quirn::Common::QuirnOnTrigger;
    // Only gains of resource 0, the one coinBalance() reads, are summed. Amounts of +100, -30 and
    // +50 give 150, so this is the gross income, while coins is the net change of the balance.
    listen(LevelManager::resourceUpdatedEvent, [this](int resource, float amount) {
        if (Level* level = current(); level && resource == 0 && amount > 0) level->coinsCredited += amount;
    });
    listen(QuirnOnTrigger::gateEnterEvent, [this](float amount) {
        if (Level* level = current()) appendFigure(*level, "gateMoney", amount);
    });
    listenToTheRunner();
    listenToTheMonster();
    listenToTheFinishAndTheFight();
    using Ludra::Race::Examples::DemoRace;
    listen(DemoRace::raceStatusEvent, [this](const Ludra::Race::Examples::RaceStatus& status) {
        if (Level* level = current()) level->figures.set("race", raceFigure(status));
    });
    listen(DemoRace::rewardClaimedEvent, [this](int amount) {
        if (Level* level = current()) appendFigure(*level, "raceRewardsClaimed", amount);
    });
    // level->time was last set by observeFrame(), so the start is stamped with the time of the
    // latest observed frame.
    listen(InputManager::gameStartedEvent, [this] {
        if (Level* level = current()) level->figures.set("runStartedAt", level->time);
    });
}

// The runner's figures: gates passed with their values, packs, buckets, fire and shots.
void RunReport::listenToTheRunner() {
    listen(Gate::gatePassedEvent, [this](const std::string& kind, float value) {
        if (Level* level = current())
            appendFigure(*level, "gatesPassed", engine::JsonValue::object().set("kind", kind).set("value", value));
    });
    // countFigure() checks for a level in progress itself, so handlers that only count need no
    // check of their own.
    listen(AmmoPack::packLoadedEvent, [this](int) { countFigure("packsLoaded"); });
    listen(AmmoPackPickup::packPickedEvent, [this](int) { countFigure("packsPicked"); });
    listen(AmmoBucket::bucketFinishedEvent, [this](int rockets) {
        if (Level* level = current()) appendFigure(*level, "rocketsPerBucket", rockets);
    });
    listen(AmmoBucket::bucketGateOpenedEvent, [this](int) { countFigure("bucketGatesOpened"); });
    // The event's amount replaces the earlier one, so runMoney ends as the last amount announced
    // and not as a sum.
    listen(MoneyManager::moneyEvent, [this](float money) {
        if (Level* level = current()) level->runMoney = money;
    });
    // Only the new state is kept, and each change overwrites the one before: the report shows the
    // fire values the level ended with.
    listen(RunnerShooter::fireChangedEvent, [this](const RunnerShooter::FireState&, const RunnerShooter::FireState& now) {
        Level* level = current();
        if (!level) return;
        level->figures.set("fireInterval", now.interval);
        level->figures.set("fireLifetime", now.lifetime);
    });
    // One volley can hold several shots: two volleys of 3 add 6.
    listen(RunnerShooter::volleyEvent, [this](int shots) {
        if (Level* level = current()) level->shots += shots;
    });
    listen(RunnerProjectile::hitEvent, [this](engine::GameObject&) { countFigure("hits"); });
}

// The monster's figures: chunks broken away, its health as the level began and ended, collapses.
void RunReport::listenToTheMonster() {
    listen(Chunk::chunkActivatedStatic, [this](glm::vec3, int) {
        if (Level* level = current()) ++level->chunksBroken;
    });
    listen(Monster::monsterHealthEvent, [this](float percent) {
        Level* level = current();
        if (!level) return;
        // The first health event of a level sets both the start and the end, later ones only the
        // end. Events of 100, 60 and 25 leave a start of 100 and an end of 25.
        if (!level->figures.find("monsterHealthStart")) {
            level->figures.set("monsterHealthStart", percent);
            // The scene is searched only on this first event, which keeps the later health events
            // cheap. Without a monster the name is simply left out.
            if (const Monster* monster = engine::findObjectOfType<Monster>()) level->figures.set("monster", monster->gameObject().name());
        }
        level->figures.set("monsterHealthEnd", percent);
    });
    // This count is also a flag: the fightOverEvent handler looks for "collapses" before it writes
    // "won".
    listen(Monster::monsterDestroyedEvent, [this] { countFigure("collapses"); });
}

// Purchases, boat tiers, the finish strip and the fight's shots and ending.
void RunReport::listenToTheFinishAndTheFight() {
    listen(MoneyManager::purchaseEvent, [this](const std::string& kind, float price) {
        if (Level* level = current())
            appendFigure(*level, "purchases", engine::JsonValue::object().set("kind", kind).set("price", price));
    });
    listen(EvolutionManager::swapStartedEvent, [this](int from, int to, EvolveMode mode) {
        Level* level = current();
        if (!level) return;
        // A negative from means there was no tier before, so the level starts at to. Events (-1,
        // 2) and then (2, 3) give a start of 2, an end of 3 and a single evolution, the one to 3.
        if (!level->figures.find("boatTierStart")) level->figures.set("boatTierStart", from < 0 ? to : from);
        level->figures.set("boatTierEnd", to);
        if (from >= 0) {
            const char* modeName = mode == EvolveMode::DownUp ? "DownUp" : mode == EvolveMode::Dissolve ? "Dissolve" : "Normal";
            appendFigure(*level, "evolutions", engine::JsonValue::object().set("to", to).set("mode", modeName));
        }
    });
    listen(MoneyManager::coinsSpentEvent, [this](const std::string& kind, float before, float after) {
        if (Level* level = current())
            appendFigure(*level, "coinsSpent",
                         engine::JsonValue::object().set("kind", kind).set("before", before).set("after", after));
    });
    listen(LevelEndCube::burstEvent, [this] { countFigure("cubesDestroyed"); });
    // A crash ends the level without a fight, so it sets the ending of the run and that of the
    // level alike.
    listen(LevelEndCube::killEvent, [this] {
        Level* level = current();
        if (!level) return;
        level->figures.set("runnerEnding", "crashed");
        level->figures.set("ending", "crashed");
    });
    // Only the run's ending is known here. The level's ending is left to the handlers of
    // listenToTheFightsEnd().
    listen(StartShooting::startShootingEvent, [this] {
        if (Level* level = current()) level->figures.set("runnerEnding", "cleared");
    });
    listen(SniperController::shootEvent, [this] { countFigure("fightShots"); });
    listen(Projectile::hitEvent, [this](int) { countFigure("fightHits"); });
    listenToTheFightsEnd();
}

// How the fight ended, the boat's health, revives and the multiplied reward. The ending names the
// strongest thing that happened: a collapse beats surviving the fight, and a boat that sank and was
// not revived ends the level "sunk".
void RunReport::listenToTheFightsEnd() {
    // A lost fight writes nothing here. With a collapse the order of the events does not matter: a
    // later win finds "collapses" and keeps out, and an earlier "won" is overwritten by the
    // collapse handler.
    listen(SniperController::fightOverEvent, [this](bool won) {
        if (Level* level = current(); level && won && !level->figures.find("collapses")) level->figures.set("ending", "won");
    });
    listen(Monster::monsterDestroyedEvent, [this] {
        if (Level* level = current()) level->figures.set("ending", "collapsed");
    });
    listen(BoatHealth::killEvent, [this] {
        if (Level* level = current()) level->figures.set("ending", "sunk");
    });
    listen(BoatHealth::healthChangedEvent, [this](int health, int maxHealth) {
        Level* level = current();
        if (!level) return;
        // A last hit can take the health below zero. A value of -2 is reported as 0.
        level->figures.set("boatHealthEnd", std::max(health, 0));
        level->figures.set("boatHealthMax", maxHealth);
    });
    listen(Revive::reviveEvent, [this] {
        countFigure("revives");
        if (Level* level = current()) level->figures.set("ending", "revived"); // until the fight ends again
    });
    listen(MultiplyLevelEndMoney::multipliedEvent, [this](float multiplier, float levelMoney, float extra) {
        Level* level = current();
        if (!level) return;
        level->figures.set("multiplier", multiplier);
        level->figures.set("levelMoney", levelMoney);
        level->figures.set("multipliedExtra", extra);
    });
    listen(FinishUI::levelLeftEvent, [this](const std::string& screen) {
        if (Level* level = current()) level->figures.set("endScreen", screen);
    });
}

// The first call stores 1. A figure that was never counted is absent from the report, not 0,
// unlike the Level members such as shots.
void RunReport::countFigure(std::string_view name) {
    Level* level = current();
    if (!level) return;
    const engine::JsonValue* count = level->figures.find(name);
    level->figures.set(name, (count ? count->asInt64() : 0) + 1);
}

// The pointer leads into levels_, which may move its elements when the next level is added, so use
// it within one handler and do not store it.
RunReport::Level* RunReport::current() { return inLevel_ ? &levels_.back() : nullptr; }

void RunReport::observeFrame(engine::World& world) {
    const std::string& scene = world.activeSceneName();
    // A level ends when the name of the active scene differs from the one stored by beginLevel().
    if (inLevel_ && scene != sceneName_) {
        if (levels_.back().outcome == "running") levels_.back().outcome = "left";
        endLevel();
    }
    // This runs after the ending above, so when one level scene follows another directly, the same
    // call closes the old level and opens the new one.
    if (!inLevel_ && isLevelScene()) beginLevel(world);
    if (!inLevel_) return;
    lastTime_ = world.clock().time;
    // Measured from the clock at the level's first observed frame, which therefore counts as 0.
    levels_.back().time = lastTime_ - levelStartTime_;
    sampleBoat();
}

void RunReport::beginLevel(engine::World& world) {
    Level level;
    // Without a game manager the level number stays 0.
    if (auto* game = Quirn::Common::GameManager::instance.get()) level.level = game->playCounter;
    level.scene = world.activeSceneName();
    levels_.push_back(std::move(level));
    // Set only after the push, since current() takes levels_.back() as soon as this is true.
    inLevel_ = true;
    sceneName_ = world.activeSceneName();
    levelStartTime_ = lastTime_ = world.clock().time;
    // The baseline for coins: a balance of 200 here and 260 at the end give coins 60 and
    // coinsTotal 260.
    coinsAtStart_ = coinBalance();
    // Without this the jump from the last level's final position to the new start would count as
    // distance.
    hasLastPosition_ = false;
}

void RunReport::endLevel() {
    // Makes a second call harmless: finish() followed by write() does not take the balance again.
    if (!inLevel_) return;
    Level& level = levels_.back();
    level.coinsTotal = coinBalance();
    level.coins = level.coinsTotal - coinsAtStart_;
    inLevel_ = false;
}

// The outcome is not touched, so a level cut short by the end of the run is reported as "running".
void RunReport::finish() { endLevel(); }

// Needs a level in progress, as it writes to levels_.back(). observeFrame() checks that before
// calling.
void RunReport::sampleBoat() {
    const PlayerController* player = PlayerController::Instance();
    if (!player) return;
    const glm::vec3 position = player->transform().position();
    Level& level = levels_.back();
    // The model under the boat names it.
    if (player->m_Animator && player->m_Animator->transform().parent())
        level.boat = player->m_Animator->transform().parent()->gameObject().name();
    // Adds the straight line between two samples: a step of 3 in x and 4 in z adds 5. The first
    // sample has no predecessor and adds nothing.
    if (hasLastPosition_) level.distance += glm::length(position - lastPosition_);
    // The limits start at plus and minus infinity, so the first sample sets both.
    level.minX = std::min(level.minX, position.x);
    level.maxX = std::max(level.maxX, position.x);
    lastPosition_ = position;
    hasLastPosition_ = true;
}

float RunReport::coinBalance() const {
    auto* game = Quirn::Common::GameManager::instance.get();
    // No manager or no resources yet counts as a balance of 0, which also guards the read of
    // resource 0 below.
    if (!game || !game->resources || game->resources->empty()) return 0;
    return finiteOr(game->GetResource(0), 0);
}

std::string RunReport::toJson() const {
    engine::JsonWriter out;
    out.beginArray();
    for (const Level& level : levels_) {
        // False only while no boat position was sampled, when minX is still above maxX. Zeros are
        // written then, since JSON has no infinity.
        const bool sampled = level.minX <= level.maxX;
        out.beginObject()
            .key("level").value(level.level)
            .key("scene").value(level.scene)
            .key("outcome").value(level.outcome)
            .key("coins").value(level.coins)
            .key("coinsTotal").value(level.coinsTotal)
            .key("coinsCredited").value(level.coinsCredited)
            .key("runMoney").value(level.runMoney)
            .key("boat").value(level.boat)
            .key("chunksBroken").value(level.chunksBroken)
            .key("shots").value(level.shots)
            .key("time").value(level.time)
            .key("distance").value(level.distance)
            .key("minX").value(sampled ? level.minX : 0.0f)
            .key("maxX").value(sampled ? level.maxX : 0.0f)
            .key("figures").value(level.figures)
            .endObject();
    }
    out.endArray();
    return out.take();
}

bool RunReport::write(const std::string& path) {
    finish();
    // Building the text and replacing the file are both covered, so a standard exception from
    // either becomes a logged error and a false result.
    try {
        engine::FileSystem::replaceAtomically(path, toJson() + "\n");
        return true;
    } catch (const std::exception& failure) {
        engine::log::error("Run report {}: {}", path, failure.what());
        return false;
    }
}
