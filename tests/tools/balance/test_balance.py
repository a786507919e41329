"""The balance tool: its statistics, its reading of run reports, its targets, and (given the game) a small
sweep whose aggregates must equal the per-run reports they came from."""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("WAKEFIRE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(SOURCE, "tools", "balance")
sys.path.insert(0, TOOL)

from balance_tool import aggregate, runs, sweep, targets  # noqa: E402


def report_level(number, monster, ending, health_end, coins=100.0, purchases=0, time=60.0):
    return {"level": number, "coinsTotal": coins, "runMoney": 1000, "time": time,
            "figures": {"ending": ending, "monster": monster, "monsterHealthEnd": health_end,
                        "boatTierEnd": 1, "purchases": [{"kind": "Upgrade_Rate", "price": 10}] * purchases,
                        "race": {"state": "none", "place": 0}}}


def run_of(levels, bot="casual", ads="none", seed=1, status=0, asked=None):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as out:
        json.dump(levels, out)
    job = sweep.Job(bot, ads, seed, asked or len(levels))
    try:
        return runs.load_run(sweep.Outcome(job, out.name, status, 0.0))
    finally:
        os.unlink(out.name)


class Percentiles(unittest.TestCase):
    def test_the_band_interpolates_between_ranks_and_keeps_never(self):
        inf = float("inf")
        cases = [  # values, fraction, expected
            ([5], 0.5, 5), ([1, 2, 3, 4], 0.5, 2.5), ([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], 0.1, 2.0),
            ([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], 0.9, 10.0), ([3, inf, inf], 0.5, inf), ([3, 4, inf], 0.5, 4),
        ]
        for values, fraction, expected in cases:
            with self.subTest(values=values, fraction=fraction):
                self.assertEqual(aggregate.percentile(values, fraction), expected)


class Reports(unittest.TestCase):
    def test_a_run_that_stopped_keeps_its_finished_levels_and_fails_the_rest(self):
        stuck = {**report_level(2, "Crab", "sunk", 80), "outcome": "running"}
        run = run_of([report_level(1, "Crab", "crashed", 90), stuck], status=5, asked=4)
        self.assertEqual([level.ending for level in run.levels], ["crashed", "failed", "failed", "failed"],
                         "the finish strip's crash is an ending; the level it was stuck in and the rest failed")

    def test_endings_and_figures_are_read_under_the_reports_names(self):
        level = report_level(1, "Crab", "revived", 90)
        level["figures"].update({"rankHeld": 2, "videosWatched": 3, "monsterHealthBeforeLastShot": 12.5})
        read = run_of([level]).levels[0]
        self.assertEqual((read.ending, read.rank, read.videos, read.health_before_last_shot), ("other", 2, 3, 12.5))

    def test_each_monster_lasts_from_its_first_level_to_its_fall(self):
        run = run_of([report_level(1, "Crab", "sunk", 80), report_level(2, "Crab", "collapsed", 0),
                      report_level(3, "Kraken", "sunk", 70), report_level(4, "Kraken", "sunk", 40),
                      report_level(5, "Kraken", "collapsed", 0), report_level(6, "Crab", "sunk", 90)])
        stays = aggregate.monster_stays(run)
        self.assertEqual([(s["monster"], s["from"], s["levels"], s["fell"]) for s in stays],
                         [("Crab", 1, 2, True), ("Kraken", 3, 3, True), ("Crab", 6, 1, False)])


class Targets(unittest.TestCase):
    def group(self):
        levels = [report_level(1, "Crab", "sunk", 95), report_level(2, "Crab", "collapsed", 0, purchases=1),
                  report_level(3, "Kraken", "won", 60), report_level(4, "Kraken", "collapsed", 0)]
        return aggregate.aggregate([run_of(levels)])

    def test_measures_against_their_bands(self):
        aggregates = self.group()
        cases = [  # target, value, met
            ({"measure": "endingShare", "endings": ["won", "collapsed"], "atLeast": 0.7}, 0.75, True),
            ({"measure": "endingShare", "endings": ["sunk"], "atMost": 0.2}, 0.25, False),
            ({"measure": "firstCollapseLevel", "statistic": "median", "atLeast": 3}, 2, False),
            ({"measure": "firstPurchaseLevel", "statistic": "max", "atMost": 3}, 2, True),
            ({"measure": "laterMonsterLevels", "statistic": "max", "atMost": 2}, 2, True),
            ({"measure": "atLevel", "quantity": "monsterHealth", "level": 1, "atMost": 90}, 95, False),
        ]
        for target, value, met in cases:
            with self.subTest(target=target):
                result = targets.evaluate({"id": "t", "bot": "casual", "ads": "none", **target}, aggregates)
                self.assertEqual((result["value"], result["met"]), (value, met))

    def test_a_target_of_runs_not_in_the_sweep_is_missed_and_says_why(self):
        result = targets.evaluate({"id": "t", "bot": "skilled", "ads": "watch", "measure": "endingShare",
                                   "endings": ["won"], "atLeast": 0}, self.group())
        self.assertFalse(result["met"])
        self.assertIn("no runs", result["why"])

    def test_the_shipped_targets_load(self):
        self.assertTrue(targets.load(os.path.join(SOURCE, "content", "config", "balance-targets.json")))

    def test_a_bad_targets_file_is_refused_naming_the_target(self):
        cases = [  # document, words of the error
            ({"targets": []}, "non-empty"),
            ({"targets": [{"id": "a", "question": "q", "reason": "r", "bot": "casual", "ads": "none",
                           "measure": "endingShare"}]}, "no band"),
            ({"targets": [{"id": "a", "question": "q", "reason": "r", "bot": "casual", "ads": "none",
                           "measure": "endingShare", "atLeast": 0}] * 2}, "twice"),
            ({"targets": [{"id": "a"}]}, "lacks"),
        ]
        for document, words in cases:
            with self.subTest(words=words), tempfile.NamedTemporaryFile("w", suffix=".json") as out:
                json.dump(document, out)
                out.flush()
                with self.assertRaisesRegex(targets.TargetError, words):
                    targets.load(out.name)


@unittest.skipUnless(os.environ.get("WAKEFIRE_BINARY"), "needs the game (WAKEFIRE_BINARY)")
class SmallSweep(unittest.TestCase):
    """Two seeds, three levels, two bot profiles: the page and the aggregates are written, and the aggregates
    are the reports' own numbers."""

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="balance-test-")
        subprocess.run([sys.executable, os.path.join(TOOL, "balance"), "--seeds", "2", "--levels", "3",
                        "--bots", "skilled,casual", "--ads", "none", "--jobs", "2", "--game",
                        os.environ["WAKEFIRE_BINARY"], "--out", cls.out], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(cls.out, "aggregates.json")) as source:
            cls.aggregates = json.load(source)["groups"]

    def reports(self, bot):
        found = []
        for seed in (1, 2):
            with open(os.path.join(self.out, "runs", f"{bot}-none-s{seed}.json")) as source:
                found.append(json.load(source))
        return found

    def test_the_page_the_csv_and_every_plot_are_written(self):
        with open(os.path.join(self.out, "index.html")) as page:
            text = page.read()
        self.assertIn("targets met", text)
        self.assertGreaterEqual(text.count("data:image/png;base64,"), 5)
        with open(os.path.join(self.out, "aggregates.csv")) as table:
            self.assertGreater(len(table.readlines()), 2 * 3 * 5)

    def test_the_aggregates_are_the_reports_numbers(self):
        from_report = {  # quantity in the aggregates -> how the report says it
            "coins": lambda level: level["coinsTotal"],
            "monsterHealth": lambda level: level["figures"]["monsterHealthEnd"],
            "rank": lambda level: level["figures"]["rankHeld"],
            "time": lambda level: level["time"],
        }
        for bot in ("skilled", "casual"):
            reports = self.reports(bot)
            group = self.aggregates[f"{bot}/none"]
            self.assertEqual(group["runs"], 2)
            for index in range(3):
                levels = [report[index] for report in reports]
                for quantity, read in from_report.items():
                    with self.subTest(bot=bot, level=index + 1, quantity=quantity):
                        self.assertAlmostEqual(group["perLevel"][quantity][index]["median"],
                                               statistics.median(read(level) for level in levels))
                for ending in runs.ENDINGS:
                    with self.subTest(bot=bot, level=index + 1, ending=ending):
                        share = sum(level["figures"].get("ending") == ending for level in levels) / 2
                        self.assertAlmostEqual(group["endings"][index][ending], share)

if __name__ == "__main__":
    unittest.main()
