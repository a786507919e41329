"""The designer's targets (content/config/balance-targets.json) held against the aggregates.

A target names the runs it looks at (bot profile and ads mode), a measure, a statistic of that measure and a
band. Measures are computed from the per-run and per-level aggregates, so the page shows the same numbers
the CSV and JSON hold."""

import json

from .aggregate import percentile


class TargetError(ValueError):
    pass


def levels_of(group, ending_filter, up_to=None):
    count = matched = 0
    for row in group["endings"]:
        if up_to is not None and row["level"] > up_to:
            continue
        count += 1
        matched += sum(row[ending] for ending in ending_filter)
    return matched / count if count else None


def monster_stays(group, skip_first):
    stays = []
    for run in group["perRun"]:
        met = [stay for stay in run["monsters"] if stay["fell"]]
        stays.extend(met[1:] if skip_first else met)
    return stays


def never_as_infinity(level):
    return float("inf") if level is None else level


def measure_values(group, target):
    """The values the target's statistic is taken over, or one value when the measure is a share."""
    measure = target["measure"]
    if measure == "endingShare":
        return [levels_of(group, target["endings"], target.get("throughLevel"))]
    # a run in which it never happened counts as later than any level
    if measure == "firstCollapseLevel":
        return [never_as_infinity(run["firstCollapse"]) for run in group["perRun"]]
    if measure == "firstPurchaseLevel":
        return [never_as_infinity(run["firstPurchase"]) for run in group["perRun"]]
    if measure == "laterMonsterLevels":
        return [stay["levels"] for stay in monster_stays(group, skip_first=True)]
    if measure == "healthBeforeFellingShot":
        return [stay["healthBeforeLastShot"] for stay in monster_stays(group, skip_first=False)]
    if measure in ("atLevel", "perLevel"):
        rows = group["perLevel"][target["quantity"]]
        if measure == "atLevel":
            level = target["level"]
            rows = [row for row in rows if row["level"] == level]
            if not rows:
                return []
            return [rows[0][target.get("of", "median")]]
        return [row["median"] for row in rows if row["n"]]
    if measure == "purchasesPerLevel":
        through = target["throughLevel"]
        return [row["median"] for row in group["perLevel"]["purchases"] if 2 <= row["level"] <= through]
    if measure == "raceWonShare":
        runs = group["perRun"]
        return [sum(1 for run in runs if run["raceWon"]) / len(runs) if runs else None]
    raise TargetError(f"target '{target['id']}': unknown measure '{measure}'")


STATISTICS = {
    "value": lambda values: values[0] if len(values) == 1 else None,
    "median": lambda values: percentile(values, 0.5),
    "p10": lambda values: percentile(values, 0.1),
    "p90": lambda values: percentile(values, 0.9),
    "min": lambda values: min(values) if values else None,
    "max": lambda values: max(values) if values else None,
    # the share of runs (or monsters) for which the measure exists at all, e.g. "the first monster fell"
    "shareMeasured": None,
}


def evaluate(target, aggregates):
    group_name = f"{target['bot']}/{target['ads']}"
    result = {key: target[key] for key in ("id", "question", "reason") if key in target}
    result["runs"] = group_name
    result["band"] = {key: target[key] for key in ("atLeast", "atMost") if key in target}
    group = aggregates.get(group_name)
    if group is None:
        return {**result, "value": None, "met": False, "why": f"no runs of {group_name} in this sweep"}
    values = measure_values(group, target)
    statistic = target.get("statistic", "value")
    if statistic == "shareMeasured":
        value = sum(1 for v in values if v is not None) / len(values) if values else None
    else:
        present = [v for v in values if v is not None]
        if statistic not in STATISTICS:
            raise TargetError(f"target '{target['id']}': unknown statistic '{statistic}'")
        value = STATISTICS[statistic](present) if present else None
    if value is None:
        return {**result, "value": None, "met": False, "why": "not measured by these runs"}
    met = target.get("atLeast", value) <= value <= target.get("atMost", value)
    return {**result, "value": value, "met": met}


REQUIRED = ("id", "question", "reason", "bot", "ads", "measure")


def load(path):
    with open(path) as source:
        document = json.load(source)
    targets = document.get("targets")
    if not isinstance(targets, list) or not targets:
        raise TargetError(f"{path}: expected a non-empty list 'targets'")
    seen = set()
    for index, target in enumerate(targets):
        missing = [key for key in REQUIRED if key not in target]
        if missing:
            raise TargetError(f"{path}: target {index + 1} lacks {', '.join(missing)}")
        if "atLeast" not in target and "atMost" not in target:
            raise TargetError(f"{path}: target '{target['id']}' has no band (atLeast, atMost)")
        if target["id"] in seen:
            raise TargetError(f"{path}: target id '{target['id']}' appears twice")
        seen.add(target["id"])
    return targets


def evaluate_all(targets, aggregates):
    return [evaluate(target, aggregates) for target in targets]
