"""Runs the headless games of a sweep in parallel and keeps each run's report."""

import concurrent.futures
import dataclasses
import os
import shutil
import subprocess
import sys
import tempfile
import time


@dataclasses.dataclass(frozen=True)
class Job:
    bot: str
    ads: str
    seed: int
    levels: int

    @property
    def name(self):
        return f"{self.bot}-{self.ads}-s{self.seed}"

    def arguments(self, game, data_dir, report):
        return [game, "--headless", "--autoplay", "--levels", str(self.levels), "--seed", str(self.seed),
                "--ads", self.ads, "--bot", self.bot, "--data-dir", data_dir, "--report", report]


@dataclasses.dataclass
class Outcome:
    job: Job
    report: str
    status: int
    seconds: float


def plan(bots, ads_modes, seeds, levels, first_seed=1):
    return [Job(bot, ads, first_seed + i, levels) for bot in bots for ads in ads_modes for i in range(seeds)]


class Progress:
    """One line on the terminal: a bar, runs done, and the time left estimated from the runs so far."""

    def __init__(self, total, stream=sys.stderr):
        self.total = total
        self.done = 0
        self.started = time.monotonic()
        self.stream = stream
        self.live = stream.isatty()

    def advance(self, outcome):
        self.done += 1
        elapsed = time.monotonic() - self.started
        left = elapsed / self.done * (self.total - self.done)
        width = 30
        filled = int(width * self.done / self.total)
        failed = "" if outcome.status == 0 else f"  {outcome.job.name} exited with {outcome.status}"
        line = (f"[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total} runs"
                f"  {format_seconds(elapsed)} elapsed, about {format_seconds(left)} left{failed}")
        if self.live:
            self.stream.write("\r" + line.ljust(100))
            if self.done == self.total:
                self.stream.write("\n")
        elif failed or self.done == self.total or self.done % max(1, self.total // 20) == 0:
            self.stream.write(line + "\n")
        self.stream.flush()


def format_seconds(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 60}:{seconds % 60:02d}"


def run_one(job, game, runs_dir, timeout):
    report = os.path.join(runs_dir, job.name + ".json")
    log = os.path.join(runs_dir, job.name + ".log")
    data_dir = tempfile.mkdtemp(prefix="wakefire-balance-")
    started = time.monotonic()
    try:
        with open(log, "wb") as out:
            try:
                status = subprocess.run(job.arguments(game, data_dir, report), stdout=out, stderr=subprocess.STDOUT,
                                        timeout=timeout, check=False).returncode
            except subprocess.TimeoutExpired:
                out.write(f"\nbalance: stopped after {timeout} s\n".encode())
                status = -9
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return Outcome(job, report, status, time.monotonic() - started)


def run_local(jobs, game, runs_dir, workers, timeout):
    progress = Progress(len(jobs))
    outcomes = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        futures = [pool.submit(run_one, job, game, runs_dir, timeout) for job in jobs]
        for future in concurrent.futures.as_completed(futures):
            outcome = future.result()
            progress.advance(outcome)
            outcomes.append(outcome)
    return sorted(outcomes, key=lambda o: o.job.name)


def run_on_hosts(jobs, game, runs_dir, hosts_file, timeout):
    """The same runs spread over machines by GNU parallel over ssh. Every host has the project built at the
    same path as here. Each remote run prints its name and its one-line report; they come back here."""
    if shutil.which("parallel") is None:
        raise SystemExit("balance: --hosts needs GNU parallel (Debian package 'parallel')")
    commands = []
    for job in jobs:
        remote = f"/tmp/wakefire-balance-{job.name}"
        arguments = " ".join(job.arguments(game, remote + ".data", remote + ".json"))
        commands.append(f"mkdir -p {remote}.data && {arguments} >/dev/null 2>&1; status=$?; "
                        f"printf '%s\\t%s\\t' {job.name} $status; cat {remote}.json 2>/dev/null; echo; "
                        f"rm -rf {remote}.data {remote}.json")
    listing = os.path.join(runs_dir, "commands.txt")
    with open(listing, "w") as out:
        out.write("\n".join(commands) + "\n")
    finished = subprocess.run(["parallel", "--sshloginfile", hosts_file, "--timeout", str(timeout), "--bar",
                               "--arg-file", listing], stdout=subprocess.PIPE, text=True, check=False)
    by_name = {job.name: job for job in jobs}
    outcomes = {}
    for line in finished.stdout.splitlines():
        parts = line.split("\t", 2)
        if len(parts) != 3 or parts[0] not in by_name:
            continue
        job = by_name[parts[0]]
        report = os.path.join(runs_dir, job.name + ".json")
        with open(report, "w") as out:
            out.write(parts[2])
        outcomes[job.name] = Outcome(job, report, int(parts[1]), 0.0)
    for job in jobs:
        outcomes.setdefault(job.name, Outcome(job, os.path.join(runs_dir, job.name + ".json"), -1, 0.0))
    return [outcomes[name] for name in sorted(outcomes)]
