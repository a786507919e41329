"""A run's report read into one record per level, the way the aggregates and targets look at it."""

import dataclasses
import json
import os

# The game's own endings: the fight's three and the finish strip's crash (a cube stopped the boat).
ENDINGS = ("won", "collapsed", "sunk", "crashed")
# A level the run never finished (the game failed, stopped or was stuck) is "failed"; one that ended
# otherwise (left after a revive with the fight undecided, or before the fight) is "other".
FAILED = "failed"
ALL_ENDINGS = ENDINGS + (FAILED, "other")


@dataclasses.dataclass
class Level:
    number: int
    ending: str
    coins: float          # the balance at the level's end
    run_money: float
    boat_tier: int
    rank: int | None
    monster: str
    monster_health_start: float
    monster_health_end: float
    health_before_last_shot: float | None
    time: float
    purchases: list
    revives: int
    videos: int | None
    race_place: int
    race_state: str


@dataclasses.dataclass
class Run:
    bot: str
    ads: str
    seed: int
    levels_asked: int
    status: int
    levels: list

    @property
    def group(self):
        return group_name(self.bot, self.ads)


def group_name(bot, ads):
    return f"{bot}/{ads}"


def ending_of(entry, figures):
    if entry.get("outcome") == "running":
        return FAILED
    ending = figures.get("ending", "")
    return ending if ending in ENDINGS else "other"


def level_from_report(entry):
    figures = entry.get("figures", {})
    race = figures.get("race", {})
    return Level(
        number=int(entry["level"]),
        ending=ending_of(entry, figures),
        coins=float(entry.get("coinsTotal", 0)),
        run_money=float(entry.get("runMoney", 0)),
        boat_tier=int(figures.get("boatTierEnd", 0)),
        rank=figures.get("rankHeld"),
        monster=figures.get("monster", ""),
        monster_health_start=float(figures.get("monsterHealthStart", 0)),
        monster_health_end=float(figures.get("monsterHealthEnd", 0)),
        health_before_last_shot=figures.get("monsterHealthBeforeLastShot"),
        time=float(entry.get("time", 0)),
        purchases=list(figures.get("purchases", [])),
        revives=int(figures.get("revives", 0)),
        videos=figures.get("videosWatched"),
        race_place=int(race.get("place", 0)),
        race_state=race.get("state", "none"),
    )


def failed_level(number):
    return Level(number, FAILED, 0, 0, 0, None, "", 0, 0, None, 0, [], 0, None, 0, "none")


def load_run(outcome):
    """The levels a run was asked for: the level it was in when it stopped and the levels it never reached
    are "failed"."""
    levels = []
    if os.path.exists(outcome.report):
        try:
            with open(outcome.report) as source:
                levels = [level_from_report(entry) for entry in json.load(source)]
        except (ValueError, KeyError, TypeError) as error:
            print(f"balance: {outcome.report}: unreadable report ({error}); the run counts as failed")
            levels = []
    levels = levels[:outcome.job.levels]
    for number in range(len(levels) + 1, outcome.job.levels + 1):
        levels.append(failed_level(number))
    job = outcome.job
    return Run(job.bot, job.ads, job.seed, job.levels, outcome.status, levels)
