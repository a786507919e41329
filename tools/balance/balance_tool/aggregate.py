"""The sweep's numbers: per group of runs (bot profile and ads mode) and per level, the median and the
10-90 % band of each quantity, the share of each ending, how long each monster lasts, what was bought."""

import collections
import csv
import json
import math

from .runs import ALL_ENDINGS, FAILED

# name in the aggregates -> how to read it from a level record (None: not measured in that level)
PER_LEVEL = {
    "coins": lambda level: level.coins,
    "runMoney": lambda level: level.run_money,
    "boatTier": lambda level: level.boat_tier,
    "rank": lambda level: level.rank,
    "monsterHealth": lambda level: level.monster_health_end,
    "time": lambda level: level.time,
    "purchases": lambda level: len(level.purchases),
    "revives": lambda level: level.revives,
    "videos": lambda level: level.videos,
    "racePlace": lambda level: level.race_place if level.race_place > 0 else None,
}


def percentile(values, fraction):
    """Linear interpolation between closest ranks, as numpy's default does."""
    ordered = sorted(values)
    if not ordered:
        return None
    position = (len(ordered) - 1) * fraction
    below = math.floor(position)
    above = min(below + 1, len(ordered) - 1)
    if ordered[above] == ordered[below] or math.isinf(ordered[above]):  # "never" stays never, not NaN
        return ordered[above] if position > below else ordered[below]
    return ordered[below] + (ordered[above] - ordered[below]) * (position - below)


def band(values):
    values = [v for v in values if v is not None and not (isinstance(v, float) and math.isnan(v))]
    if not values:
        return {"n": 0, "median": None, "p10": None, "p90": None, "mean": None}
    return {"n": len(values), "median": percentile(values, 0.5), "p10": percentile(values, 0.1),
            "p90": percentile(values, 0.9), "mean": sum(values) / len(values)}


def playable(level):
    return level.ending != FAILED


def per_level(runs):
    levels = max((len(run.levels) for run in runs), default=0)
    table = {}
    for name, read in PER_LEVEL.items():
        rows = []
        for number in range(1, levels + 1):
            values = [read(run.levels[number - 1]) for run in runs
                      if number <= len(run.levels) and playable(run.levels[number - 1])]
            rows.append({"level": number, **band(values)})
        table[name] = rows
    return table


def ending_shares(runs):
    levels = max((len(run.levels) for run in runs), default=0)
    rows = []
    for number in range(1, levels + 1):
        counts = collections.Counter(run.levels[number - 1].ending for run in runs if number <= len(run.levels))
        total = sum(counts.values())
        rows.append({"level": number, **{ending: counts[ending] / total if total else 0 for ending in ALL_ENDINGS}})
    return rows


def monster_stays(run):
    """Each monster met in order: its name, the level it came, how many levels it lasted, whether it fell,
    and its health before the shot that felled it (when the report says)."""
    stays = []
    for level in run.levels:
        if level.ending == FAILED or not level.monster:
            continue
        if not stays or stays[-1]["fell"] or stays[-1]["monster"] != level.monster:
            stays.append({"monster": level.monster, "from": level.number, "levels": 0, "fell": False,
                          "healthBeforeLastShot": None})
        stay = stays[-1]
        stay["levels"] += 1
        if level.ending == "collapsed":
            stay["fell"] = True
            stay["fellAt"] = level.number
            stay["healthBeforeLastShot"] = level.health_before_last_shot
    return stays


def purchase_kinds(runs):
    counts = collections.Counter()
    for run in runs:
        for level in run.levels:
            counts.update(purchase["kind"] for purchase in level.purchases)
    return dict(sorted(counts.items()))


def first_level(run, condition):
    return next((level.number for level in run.levels if condition(level)), None)


def per_run(run):
    return {
        "seed": run.seed,
        "status": run.status,
        "firstPurchase": first_level(run, lambda level: bool(level.purchases)),
        "firstCollapse": first_level(run, lambda level: level.ending == "collapsed"),
        "racePlaces": [level.race_place for level in run.levels],
        "raceWon": any(level.race_state == "won" for level in run.levels),
        "monsters": monster_stays(run),
    }


def aggregate(runs):
    groups = collections.defaultdict(list)
    for run in runs:
        groups[run.group].append(run)
    result = {}
    for name, members in sorted(groups.items()):
        members = sorted(members, key=lambda run: run.seed)
        result[name] = {
            "bot": members[0].bot,
            "ads": members[0].ads,
            "runs": len(members),
            "failedRuns": sum(1 for run in members if run.status != 0),
            "perLevel": per_level(members),
            "endings": ending_shares(members),
            "purchaseKinds": purchase_kinds(members),
            "perRun": [per_run(run) for run in members],
        }
    return result


def write_json(aggregates, targets, path):
    with open(path, "w") as out:
        json.dump({"groups": aggregates, "targets": targets}, out, indent=1)


def write_csv(aggregates, path):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["bot", "ads", "level", "quantity", "n", "median", "p10", "p90", "mean"])
        for group in aggregates.values():
            for quantity, rows in group["perLevel"].items():
                for row in rows:
                    writer.writerow([group["bot"], group["ads"], row["level"], quantity, row["n"], row["median"],
                                     row["p10"], row["p90"], row["mean"]])
            for row in group["endings"]:
                for ending in ALL_ENDINGS:
                    writer.writerow([group["bot"], group["ads"], row["level"], "ending:" + ending, "", row[ending],
                                     "", "", ""])
