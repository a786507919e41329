"""The balance sweep: many headless runs of the game, their aggregates, targets and one page of plots."""
