"""The page's plots. Each one answers a question, which is its title."""

import io
import os
import re

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end must be chosen first)

from .runs import ALL_ENDINGS  # noqa: E402

ENDING_COLOURS = {"won": "#2e7d32", "collapsed": "#66bb6a", "sunk": "#c62828", "crashed": "#ef6c00",
                  "failed": "#000000", "other": "#9e9e9e"}

BANDS = [
    ("coins", "How many coins does a player hold after each level?", "coins held"),
    ("runMoney", "How much run money does a run end with?", "run money"),
    ("boatTier", "Which boat tier has a player reached by each level?", "boat tier"),
    ("rank", "Which rank does a player hold by each level?", "rank held (0 is the first, -1 none)"),
    ("monsterHealth", "How much health does the monster have left after each level's fight?", "monster health %"),
    ("time", "How long is a level, in game time?", "seconds"),
    ("purchases", "How many upgrades does a player buy before each level?", "purchases"),
    ("revives", "How often does a player revive in a level?", "revives"),
    ("videos", "How many videos does a player watch in a level?", "videos"),
    ("racePlace", "Which place does a player hold in the race?", "place (1 is first)"),
]


def encoded(figure):
    buffer = io.BytesIO()
    figure.savefig(buffer, format="png", dpi=90, bbox_inches="tight")
    plt.close(figure)
    return buffer.getvalue()


def slug(title):
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")[:60] + ".png"


def band_plot(aggregates, quantity, title, label):
    figure, axes = plt.subplots(figsize=(8, 3.6))
    drawn = False
    for name, group in aggregates.items():
        rows = [row for row in group["perLevel"][quantity] if row["n"]]
        if not rows:
            continue
        drawn = True
        levels = [row["level"] for row in rows]
        line, = axes.plot(levels, [row["median"] for row in rows], label=f"{name} (median)")
        axes.fill_between(levels, [row["p10"] for row in rows], [row["p90"] for row in rows],
                          color=line.get_color(), alpha=0.18)
    if not drawn:
        plt.close(figure)
        return None
    axes.set_title(title + "\n(median, band: 10-90 % of runs)")
    axes.set_xlabel("level")
    axes.set_ylabel(label)
    axes.grid(alpha=0.3)
    axes.legend(fontsize="small")
    return encoded(figure)


def endings_plot(name, group):
    rows = group["endings"]
    levels = [row["level"] for row in rows]
    figure, axes = plt.subplots(figsize=(8, 3.2))
    bottom = [0.0] * len(rows)
    for ending in ALL_ENDINGS:
        shares = [row[ending] for row in rows]
        if not any(shares):
            continue
        axes.bar(levels, shares, bottom=bottom, color=ENDING_COLOURS[ending], label=ending, width=0.9)
        bottom = [b + s for b, s in zip(bottom, shares)]
    axes.set_title(f"How do the levels of {name} end?")
    axes.set_xlabel("level")
    axes.set_ylabel("share of runs")
    axes.set_ylim(0, 1)
    axes.legend(fontsize="small", ncol=5, loc="lower right")
    return encoded(figure)


def monster_plot(aggregates):
    figure, axes = plt.subplots(figsize=(8, 3.4))
    positions, labels, data = [], [], []
    for name, group in aggregates.items():
        by_order = {}
        for run in group["perRun"]:
            for order, stay in enumerate(run["monsters"]):
                if stay["fell"]:
                    by_order.setdefault(order, []).append(stay["levels"])
        for order in sorted(by_order):
            data.append(by_order[order])
            positions.append(len(positions) + 1)
            labels.append(f"{name}\n#{order + 1}")
    if not data:
        plt.close(figure)
        return None
    axes.boxplot(data, positions=positions)
    axes.set_xticks(positions, labels, fontsize="x-small", rotation=90)
    axes.set_title("How many levels does each monster last before it falls? (by the order it comes in)")
    axes.set_ylabel("levels")
    axes.grid(alpha=0.3, axis="y")
    return encoded(figure)


def purchase_plot(aggregates):
    kinds = sorted({kind for group in aggregates.values() for kind in group["purchaseKinds"]})
    if not kinds:
        return None
    figure, axes = plt.subplots(figsize=(8, 3.2))
    width = 0.8 / max(1, len(aggregates))
    for index, (name, group) in enumerate(aggregates.items()):
        counts = [group["purchaseKinds"].get(kind, 0) / max(1, group["runs"]) for kind in kinds]
        axes.bar([k + index * width for k in range(len(kinds))], counts, width=width, label=name)
    axes.set_xticks([k + 0.4 - width / 2 for k in range(len(kinds))], kinds, fontsize="small")
    axes.set_title("What does a player buy over a whole run?")
    axes.set_ylabel("purchases per run")
    axes.legend(fontsize="small")
    return encoded(figure)


def all_plots(aggregates):
    plots = []
    for quantity, title, label in BANDS:
        image = band_plot(aggregates, quantity, title, label)
        if image:
            plots.append((title, slug(quantity), image))
    for name, group in aggregates.items():
        plots.append((f"How do the levels of {name} end?", slug("endings " + name), endings_plot(name, group)))
    for title, name, image in (("How many levels does each monster last?", "monsters", monster_plot(aggregates)),
                               ("What does a player buy?", "purchases-by-kind", purchase_plot(aggregates))):
        if image:
            plots.append((title, slug(name), image))
    return plots


def write_files(plots, folder):
    """Each plot also as its own PNG, for notes and reviews."""
    os.makedirs(folder, exist_ok=True)
    for _, name, image in plots:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(image)
