#include "app/autoplay/CourseReader.h"

#include "Project/Ammo/AmmoPack.h"
#include "Project/Course/CoinPickup.h"
#include "Project/Course/Mud.h"
#include "Project/Course/RunnerEnemyProjectile.h"
#include "Project/Course/RunnerEnemyShooter.h"
#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Gates/DoubleFireGate.h"
#include "Project/Gates/Gate.h"
#include "Project/Gates/OpeningGate.h"
#include "Project/Gates/ShooterGate.h"
#include "Project/Gates/UpgradeGate.h"
#include "Project/Shooting/RunnerShooter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/PublishingSdk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kRowDepth = 2.5f;   // things closer than this in z make one row
constexpr float kBoatSpeed = 10.0f; // units a second forward
constexpr float kLaneLimit = 4.6f;  // the boat's centre goes no further out than this when dodging

constexpr float kHull = 1.2f;          // half the boat's width
constexpr float kTurretLine = 1.6f;    // a turret sees the boat this far either side of its line
constexpr float kShellCost = 1500.0f;  // what a shell that lands is expected to take
constexpr float kMudCostPerUnit = 90.0f; // half speed through mud: time lost, in run money
constexpr float kShellWarning = 28.0f; // how far ahead a shell flying at the boat is dodged
constexpr float kMudWarning = 14.0f;   // how far ahead mud is steered round when nothing better is behind it

struct Option {
    float x = 0, z = 0;
    float worth = 0;     // what taking it is worth, in run money
    float halfWidth = 0; // what the boat must miss to stay clear of it
    std::string what;
};

float money(const Gate& gate) { return gate.money; }

// A gate's worth to the player: run money at face value, fire upgrades by what they do for the
// rest of the run, coins at half (they are not run money), the boat upgrade as a big win.
std::optional<Option> gateOption(Gate& gate) {
    if (gate.complete) return std::nullopt;
    const auto* box = gate.gameObject().getComponent<engine::BoxCollider>();
    if (box && !box->enabled()) return std::nullopt;
    Option option{gate.transform().position().x, gate.transform().position().z, 0,
                  box ? box->size().x * 0.5f : 2.25f, gate.Kind()};
    if (auto* fire = dynamic_cast<ShooterGate*>(&gate)) {
        option.worth = money(gate) * (fire->fireRate ? 1500.0f : 1000.0f);
    } else if (auto* upgrade = dynamic_cast<UpgradeGate*>(&gate)) {
        const bool video = engine::PublishingSdk::instance().isRewardedVideoAvailable();
        option.worth = upgrade->free ? 9000.0f : (video ? 7000.0f : 0.0f);
    } else if (gate.levelMoney) {
        option.worth = money(gate) * 0.5f;
    } else {
        option.worth = money(gate);
    }
    // A wall still standing keeps the gate shut; shooting it down takes a while.
    if (gate.BlockedByWall()) option.worth = std::min(option.worth, 0.0f) - 500.0f;
    option.what.append(" ").append(std::to_string(static_cast<int>(money(gate))));
    return option;
}

std::vector<Option> optionsAhead(float boatZ) {
    std::vector<Option> options;
    auto ahead = [&](const engine::Component& c) {
        const float z = c.transform().position().z;
        return z > boatZ + 0.5f && z < boatZ + CourseReader::kLookAhead;
    };
    for (Gate* gate : engine::findObjectsOfType<Gate>())
        if (ahead(*gate))
            if (auto option = gateOption(*gate)) options.push_back(*option);
    for (AmmoPack* pack : engine::findObjectsOfType<AmmoPack>())
        if (ahead(*pack) && !pack->pick)
            options.push_back({pack->transform().position().x, pack->transform().position().z, 2500.0f, 0.9f, "pack"});
    const RunnerShooter* shooter = RunnerShooter::OfPlayer();
    const bool doubled = shooter && (shooter->_doubleShoot || shooter->_tripleShoot);
    for (DoubleFireGate* gate : engine::findObjectsOfType<DoubleFireGate>())
        if (ahead(*gate) && !gate->complete)
            options.push_back({gate->transform().position().x, gate->transform().position().z, doubled ? 0.0f : 6000.0f,
                               1.9f, "double"});
    for (CoinPickup* coin : engine::findObjectsOfType<CoinPickup>())
        if (ahead(*coin) && !coin->Collected())
            options.push_back({coin->transform().position().x, coin->transform().position().z, 300.0f, 0.8f, "coins"});
    for (Option& option : options) option.worth -= CourseReader::hazardCost(option.x, boatZ, option.z);
    return options;
}

// The z range of a mud flat (its trigger box, stretched by its scale) and its half width.
struct MudSpan {
    float x = 0, fromZ = 0, toZ = 0, halfWidth = 0;
};

std::vector<MudSpan> mudSpans() {
    std::vector<MudSpan> spans;
    for (Mud* mud : engine::findObjectsOfType<Mud>()) {
        const auto* box = mud->gameObject().getComponent<engine::BoxCollider>();
        if (!box) continue;
        const glm::vec3 at = mud->transform().position();
        const glm::vec3 scale = mud->transform().lossyScale();
        const float centre = at.z + box->center().z * scale.z, half = box->size().z * scale.z * 0.5f;
        spans.push_back({at.x, centre - half, centre + half, box->size().x * scale.x * 0.5f});
    }
    return spans;
}

bool inMud(const MudSpan& mud, float x) { return std::abs(x - mud.x) < mud.halfWidth + kHull; }

// The barriers of the nearest pair ahead: go for the one that lets the boat through when it gets there.
std::optional<CourseReader::Choice> barrierChoice(float boatX, float boatZ) {
    std::vector<OpeningGate*> pair;
    float nearest = std::numeric_limits<float>::max();
    for (OpeningGate* barrier : engine::findObjectsOfType<OpeningGate>()) {
        const float z = barrier->transform().position().z;
        if (z < boatZ - 1.0f || z > boatZ + 14.0f) continue;
        if (z < nearest - 0.5f) {
            pair.clear();
            nearest = z;
        }
        if (std::abs(z - nearest) < 0.5f) pair.push_back(barrier);
    }
    if (pair.empty()) return std::nullopt;
    auto passable = [](const OpeningGate& barrier) {
        const auto* box = barrier.gameObject().getComponent<engine::BoxCollider>();
        return !box || !box->enabled();
    };
    const OpeningGate* best = nullptr;
    for (const OpeningGate* barrier : pair)
        if (passable(*barrier) &&
            (!best || std::abs(barrier->transform().position().x - boatX) < std::abs(best->transform().position().x - boatX)))
            best = barrier;
    if (!best) best = pair.front(); // both shut (only before they start turning): either will open
    return CourseReader::Choice{std::clamp(best->transform().position().x, -kLaneLimit + 1.0f, kLaneLimit - 1.0f), nearest,
                                "barrier"};
}

} // namespace

float CourseReader::hazardCost(float x, float boatZ, float untilZ) {
    float cost = 0;
    for (RunnerEnemyShooter* turret : engine::findObjectsOfType<RunnerEnemyShooter>()) {
        const glm::vec3 at = turret->transform().position();
        if (at.z > boatZ && at.z < untilZ + kLookAhead && std::abs(at.x - x) < kTurretLine + kHull) cost += kShellCost;
    }
    for (const MudSpan& mud : mudSpans())
        if (inMud(mud, x) && mud.toZ > boatZ && mud.fromZ < untilZ)
            cost += (std::min(mud.toZ, untilZ) - std::max(mud.fromZ, boatZ)) * kMudCostPerUnit;
    return cost;
}

CourseReader::Choice CourseReader::keepClear(const Choice& wanted, float boatX, float boatZ) {
    auto shellsAt = [&](float x) {
        for (RunnerEnemyProjectile* shell : engine::findObjectsOfType<RunnerEnemyProjectile>()) {
            const glm::vec3 at = shell->transform().position();
            if (!shell->complete && at.z > boatZ - 1.0f && at.z < boatZ + kShellWarning &&
                std::abs(at.x - x) < kHull + 0.6f)
                return true;
        }
        return false;
    };
    const std::vector<MudSpan> muds = mudSpans();
    auto mudAt = [&](float x) {
        return std::any_of(muds.begin(), muds.end(), [&](const MudSpan& mud) {
            return inMud(mud, x) && mud.fromZ < boatZ + kMudWarning && mud.toZ > boatZ;
        });
    };
    // Mud counts only when nothing worth more lies behind it (the gate choice already weighed that).
    const bool goingForAGate = wanted.what.rfind("money", 0) == 0 || wanted.what.rfind("rate", 0) == 0 ||
                               wanted.what.rfind("range", 0) == 0 || wanted.what.rfind("upgrade", 0) == 0;
    auto blocked = [&](float x) { return shellsAt(x) || (!goingForAGate && mudAt(x)); };
    if (!blocked(wanted.x)) return wanted;
    std::optional<float> best;
    for (float x = -kLaneLimit; x <= kLaneLimit + 0.01f; x += 0.4f)
        if (!blocked(x) && (!best || std::abs(x - wanted.x) + 0.2f * std::abs(x - boatX) <
                                         std::abs(*best - wanted.x) + 0.2f * std::abs(*best - boatX)))
            best = x;
    if (!best) return wanted;
    return Choice{*best, wanted.z, shellsAt(wanted.x) ? "dodge shell" : "avoid mud"};
}

std::optional<CourseReader::Choice> CourseReader::choose(float boatX, float boatZ) { return pick(boatX, boatZ, false); }

std::optional<CourseReader::Choice> CourseReader::chooseWorse(float boatX, float boatZ) { return pick(boatX, boatZ, true); }

std::optional<CourseReader::Choice> CourseReader::pick(float boatX, float boatZ, bool secondBest) {
    if (auto barrier = barrierChoice(boatX, boatZ)) return barrier;
    std::vector<Option> options = optionsAhead(boatZ);
    if (options.empty()) return std::nullopt;
    std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.z < b.z; });
    // The nearest row; coins count only when nothing else stands in it, and a line of coins gives way
    // to a row that matters close behind it.
    auto isCoin = [](const Option& o) { return o.what == "coins"; };
    float rowZ = options.front().z;
    if (isCoin(options.front()))
        for (const Option& option : options)
            if (!isCoin(option) && option.z < rowZ + 15.0f && std::abs(option.worth) >= 1000.0f) {
                rowZ = option.z;
                break;
            }
    std::vector<Option> row;
    for (const Option& option : options)
        if (option.z >= rowZ - 0.01f && option.z < rowZ + kRowDepth) row.push_back(option);
    const bool onlyCoins = std::all_of(row.begin(), row.end(), isCoin);
    const Option* best = nullptr;
    const Option* second = nullptr;
    for (const Option& option : row) {
        if (!onlyCoins && option.what == "coins") continue;
        if (!best || option.worth > best->worth) {
            second = best;
            best = &option;
        } else if (!second || option.worth > second->worth) {
            second = &option;
        }
    }
    if (secondBest && second && second->worth > 0) best = second;
    const float timeToRow = (best->z - boatZ) / kBoatSpeed;
    if (best->worth > 0 || timeToRow > 2.5f) return Choice{best->x, best->z, best->what};
    // Nothing worth taking: steer clear of the row, on whichever side leaves more water.
    float minX = kLaneLimit, maxX = -kLaneLimit;
    for (const Option& option : row) {
        minX = std::min(minX, option.x - option.halfWidth);
        maxX = std::max(maxX, option.x + option.halfWidth);
    }
    const float hull = 1.2f, margin = 0.3f;
    const float leftGap = minX + kLaneLimit + hull, rightGap = kLaneLimit + hull - maxX; // room beside the row
    if (std::max(leftGap, rightGap) < 2.0f * hull + margin) return Choice{best->x, best->z, "least bad " + best->what};
    const float x = leftGap > rightGap ? std::max(-kLaneLimit, minX - hull - margin)
                                       : std::min(kLaneLimit, maxX + hull + margin);
    return Choice{x, best->z, "avoid " + best->what};
}
