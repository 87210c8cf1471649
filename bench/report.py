#!/usr/bin/env python3
"""Prints the figures bench/run collected: the commit they come from; per program
and size, the medians of its runs; the ratios of fileopen to each peer; the slow
mount; the in-process benchmarks; and whether each target holds.

    report.py RESULTS_DIR "SIZES"
"""

import datetime
import glob
import json
import os
import statistics
import subprocess
import sys

PROGRAMS = ["fileopen", "dialog", "dialog-default-delay", "mc"]
PEERS = ["dialog", "mc"]
IN_WINDOW_DOWNS = 5  # the first Downs move the highlight inside every program's window
LARGE_SIZES = [100000, 1000000]  # where the time to a drawn list has targets
IDLE_SWITCHES = 3  # at most, in the 3 s idle window
# The idle wake-ups: the programs left alone in tmux windows of several sizes.
IDLE_PROGRAMS = [("fileopen", "fileopen"),
                 ("fileopen-setsid", "fileopen, no controlling terminal"),
                 ("dialog", "dialog"), ("mc", "mc")]
IDLE_WAKEUPS = 0  # at most, fileopen's in each window size
# The slow mount: the two ways it lists a directory, the programs run on it.
SLOW_LISTINGS = [("typed", "entries with types"), ("untyped", "entries without types")]
SLOW_PROGRAMS = ["fileopen", "dialog"]
SLOW_DRAWN_TO_DIALOG = 0.25  # at most, fileopen's time to a drawn list over dialog's
SLOW_DRAWN_AIM = 0.15
SLOW_REQUESTS_PER_ENTRY = 1.5  # at most, fileopen's metadata requests per entry
# Under load: fileopen and dialog beside busy processes, twice as many as cores.
LOAD_PROGRAMS = ["fileopen", "dialog"]
LOAD_DRAWN_TO_DIALOG = 0.6  # at most, at 100,000 files
LOAD_TARGET_SIZE = 100000


def code_version():
    """The commit of the checkout this script is in, its date, whether files
    differ from it, and today's date: what a run's figures are dated by."""
    here = os.path.dirname(os.path.abspath(__file__))
    def git(*arguments):
        done = subprocess.run(["git", "-C", here, *arguments], capture_output=True, text=True)
        return done.stdout.strip() if done.returncode == 0 else None
    commit = git("rev-parse", "--short", "HEAD")
    today = datetime.date.today().isoformat()
    if commit is None:
        return {"commit": None, "text": f"code: not in a git checkout; measured {today}"}
    date = git("log", "-1", "--format=%cs", "HEAD")
    # The docs are left out: a run rewrites its own figures there.
    changed = git("status", "--porcelain", "--untracked-files=no", "--", ":/", ":(exclude,top)docs")
    state = "with uncommitted changes" if changed else "no uncommitted changes"
    return {"commit": commit, "date": date, "changed": bool(changed), "measured": today,
            "text": f"code: commit {commit} of {date}, {state}; measured {today}"}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def load_runs(results, size, program):
    runs = []
    for path in sorted(glob.glob(os.path.join(results, str(size), f"{program}.*.json"))):
        with open(path) as f:
            runs.append(json.load(f))
    return runs


def load_slow(results):
    """The slow mount's settings and, per listing and program, the figures of its
    runs with the file system's counts: {"settings": ..., (listing, program): ...}."""
    path = os.path.join(results, "slow.json")
    if not os.path.exists(path):
        return {"settings": {"skipped": "not measured"}}
    with open(path) as f:
        slow = {"settings": json.load(f)}
    entries = slow["settings"]["files"] + slow["settings"]["directories"]
    for listing, _ in SLOW_LISTINGS:
        directory = f"slow-{listing}"
        for program in SLOW_PROGRAMS:
            runs = load_runs(results, directory, program)
            counts = []
            for path in sorted(glob.glob(os.path.join(results, directory,
                                                      f"requests-{program}.*.json"))):
                with open(path) as f:
                    counts.append(json.load(f))
            if runs:
                slow[(listing, program)] = dict(figures(runs), **requests_figures(counts, entries))
        ls_path = os.path.join(results, directory, "ls.json")
        if os.path.exists(ls_path):
            with open(ls_path) as f:
                ls = json.load(f)
            slow[(listing, "ls -ln")] = dict({"drawn_ms": ls["ls_ln_ms"]},
                                             **requests_figures(ls["requests"], entries))
    return slow


def load_loaded(results):
    """The settings of the runs under load and, per program and size, the figures
    of its runs: {"settings": ..., (program, size): ...}."""
    path = os.path.join(results, "load.json")
    if not os.path.exists(path):
        return {"settings": {"busy": 0}}
    with open(path) as f:
        loaded = {"settings": json.load(f)}
    if loaded["settings"]["busy"] == 0:
        return loaded
    for size in loaded["settings"]["sizes"]:
        for program in LOAD_PROGRAMS:
            runs = load_runs(results, f"load-{size}", program)
            if runs:
                loaded[(program, size)] = figures(runs)
    return loaded


def requests_figures(counts, entries):
    """Metadata requests per entry, the median over the runs, and those of the
    median run by kind."""
    if not counts:
        return {"per_entry": None, "by_kind": {}}
    ordered = sorted(counts, key=lambda c: c["metadata"])
    middle = ordered[(len(ordered) - 1) // 2]
    return {"per_entry": median([c["metadata"] for c in counts]) / entries,
            "by_kind": middle["requests"]}


def load_idle(results):
    """The idle runs' settings and, per (program, size), the most wake-ups and
    involuntary switches of its runs and the most threads at a window's end."""
    directory = os.path.join(results, "idle")
    path = os.path.join(directory, "settings.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        idle = {"settings": json.load(f)}
    for program, _ in IDLE_PROGRAMS:
        for size in idle["settings"]["sizes"]:
            runs = []
            for run_path in sorted(glob.glob(os.path.join(directory, f"{program}-{size}.*.json"))):
                with open(run_path) as f:
                    runs.append(json.load(f))
            if not runs:
                continue
            def most(key):
                values = [r.get(key) for r in runs]
                return None if None in values else max(values)
            idle[(program, size)] = {"wakeups": most("wakeups"), "involuntary": most("involuntary"),
                                     "threads": most("threads_after")}
    return idle


def figures(runs):
    downs = [d for r in runs for d in r.get("down_latency_ms", [])]
    window = [b for r in runs for b in r.get("down_bytes", [])[:IN_WINDOW_DOWNS]]
    every = [b for r in runs for b in r.get("down_bytes", [])]
    peak = median([r.get("peak_kib") for r in runs])
    return {
        "drawn_ms": median([r.get("drawn_ms") for r in runs]),
        "key_ms": median(downs),
        "bytes_window": median(window),
        "bytes_down": median(every),
        "idle_switches": median([r.get("idle_switches") for r in runs]),
        "idle_percent": median([r.get("idle_percent") for r in runs]),
        "threads": median([r.get("threads") for r in runs]),
        "exit_ms": median([r.get("exit_ms") for r in runs]),
        "peak_mib": None if peak is None else peak / 1024,
        "cpu_ms": median([r.get("cpu_ms") for r in runs]),
    }


def load_gbench(results):
    """{(benchmark, size or None): {"ms": median, "bytes": ...}} of the in-process run."""
    path = os.path.join(results, "gbench.json")
    if not os.path.exists(path):
        return {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
    with open(path) as f:
        data = json.load(f)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name, _, size = b["run_name"].rpartition("/")
        key = (name, int(size)) if size.isdigit() else (b["run_name"], None)
        medians[key] = {"ms": b["real_time"] * scale[b["time_unit"]], "bytes": b.get("bytes")}
    return medians


def text(value, digits=1):
    if value is None:
        return "-"
    return f"{value:,.{digits}f}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def table(title, header, rows):
    print(f"\n{title}")
    widths = [max(len(str(x)) for x in column) for column in zip(header, *rows)]
    def line(cells):
        texts = [str(c).ljust(w) if i == 0 else str(c).rjust(w)
                 for i, (c, w) in enumerate(zip(cells, widths))]
        return "| " + " | ".join(texts) + " |"

    print(line(header))
    print("|" + "|".join(("-" * (w + 1) + ":") if i else "-" * (w + 2)
                         for i, w in enumerate(widths)) + "|")
    for row in rows:
        print(line(row))


METRICS = [
    ("drawn_ms", "time to a drawn list (ms)", 1),
    ("key_ms", "median key latency, Down (ms)", 2),
    ("bytes_window", "bytes per Down inside the window (the first 5)", 0),
    ("bytes_down", "bytes per Down, median over 50 Downs", 0),
    ("idle_switches", "context switches in 3 s idle, all threads", 0),
    ("idle_percent", "idle CPU over 3 s (% of one core)", 2),
    ("threads", "threads while idle", 0),
    ("exit_ms", "Esc (mc: F10) to exit (ms)", 1),
    ("peak_mib", "peak memory, VmHWM (MiB)", 1),
    ("cpu_ms", "processor time from start to exit, all threads (ms)", 1),
]
# Figures of the run with dialog's default escape delay that mean something.
DEFAULT_DELAY_METRICS = ("drawn_ms", "exit_ms", "peak_mib", "cpu_ms")
RATIO_METRICS = ["drawn_ms", "key_ms", "bytes_window", "bytes_down", "exit_ms", "peak_mib",
                 "cpu_ms"]


def print_figures(data, floors, sizes):
    header = ["program"] + [f"{s:,} files" for s in sizes]
    for key, title, digits in METRICS:
        rows = []
        for p in PROGRAMS:
            if p == "dialog-default-delay" and key not in DEFAULT_DELAY_METRICS:
                continue
            rows.append([p] + [text(data[(p, s)][key], digits) for s in sizes])
        if key == "drawn_ms":
            rows.append(["ls -ln (floor)"] + [text(floors[s]["ls_ln_ms"]) for s in sizes])
            rows.append(["ls -f | sort (floor)"] + [text(floors[s]["ls_f_sort_ms"]) for s in sizes])
        table(title, header, rows)


def print_ratios(data, sizes):
    rows = []
    for key in RATIO_METRICS:
        for peer in PEERS:
            rows.append([f"{key} fileopen/{peer}"] + [
                text(ratio(data[("fileopen", s)][key], data[(peer, s)][key]), 2) for s in sizes])
    rows.append(["exit_ms fileopen/dialog-default-delay"] + [
        text(ratio(data[("fileopen", s)]["exit_ms"], data[("dialog-default-delay", s)]["exit_ms"]),
             2) for s in sizes])
    table("ratios of fileopen to each peer", ["ratio"] + [f"{s:,} files" for s in sizes], rows)


def print_slow(slow):
    settings = slow["settings"]
    if "files" not in settings:
        print(f"\nslow mount: not run ({settings['skipped']})")
        return
    entries = settings["files"] + settings["directories"]
    print(f"\nslow mount: {settings['files']:,} files and {settings['directories']} directories"
          f" on a FUSE passthrough that waits {settings['delay_ms']:g} ms in each metadata"
          f" request, with no attribute, entry or negative caching in the kernel; medians of"
          f" {settings['runs']} runs")
    if settings.get("skipped"):
        print(f"(not all of it run: {settings['skipped']})")
    header = ["program"] + [title for _, title in SLOW_LISTINGS]
    programs = SLOW_PROGRAMS + ["ls -ln"]
    def cell(listing, program, key, digits):
        return text(slow.get((listing, program), {}).get(key), digits)
    table("slow mount: time to a drawn list (ms)", header,
          [[p if p != "ls -ln" else "ls -ln (floor)"] +
           [cell(listing, p, "drawn_ms", 1) for listing, _ in SLOW_LISTINGS] for p in programs])
    table(f"slow mount: metadata requests per entry ({entries:,} entries)", header,
          [[p] + [cell(listing, p, "per_entry", 2) for listing, _ in SLOW_LISTINGS]
           for p in programs])
    kinds = sorted({k for listing, _ in SLOW_LISTINGS
                    for k in slow.get((listing, "fileopen"), {}).get("by_kind", {})})
    rows = []
    for kind in kinds:
        row = [kind]
        for listing, _ in SLOW_LISTINGS:
            n = slow.get((listing, "fileopen"), {}).get("by_kind", {}).get(kind)
            row.append("-" if n is None else f"{n:,} ({n / entries:.3f})")
        rows.append(row)
    table("slow mount: fileopen's requests by kind, the median run (per entry)",
          ["request"] + [title for _, title in SLOW_LISTINGS], rows)
    rows = []
    for key in ("drawn_ms", "per_entry"):
        rows.append([f"{key} fileopen/dialog"] + [
            text(ratio(slow.get((listing, "fileopen"), {}).get(key),
                       slow.get((listing, "dialog"), {}).get(key)), 2)
            for listing, _ in SLOW_LISTINGS])
    table("slow mount: ratios of fileopen to dialog", ["ratio"] + header[1:], rows)


def print_loaded(loaded):
    settings = loaded["settings"]
    if settings["busy"] == 0:
        print("\nunder load: not run (BENCH_LOAD=0)")
        return
    sizes = settings["sizes"]
    print(f"\nunder load: {settings['busy']} busy processes, each in a session of its own, on"
          f" {settings['cores']} cores; medians of {settings['runs']} runs")
    header = ["program"] + [f"{s:,} files" for s in sizes]
    def cell(program, size, key, digits=1):
        return text(loaded.get((program, size), {}).get(key), digits)
    rows = [[p] + [cell(p, s, "drawn_ms") for s in sizes] for p in LOAD_PROGRAMS]
    rows.append(["fileopen/dialog"] + [
        text(ratio(loaded.get(("fileopen", s), {}).get("drawn_ms"),
                   loaded.get(("dialog", s), {}).get("drawn_ms")), 2) for s in sizes])
    table("under load: time to a drawn list (ms)", header, rows)
    rows = [[p] + [cell(p, s, "cpu_ms") for s in sizes] for p in LOAD_PROGRAMS]
    rows.append(["fileopen/dialog"] + [
        text(ratio(loaded.get(("fileopen", s), {}).get("cpu_ms"),
                   loaded.get(("dialog", s), {}).get("cpu_ms")), 2) for s in sizes])
    table("under load: processor time from start to exit, all threads (ms)", header, rows)


def loaded_targets(loaded):
    """(target, where, check or None where it was not run) under load."""
    settings = loaded["settings"]
    size = LOAD_TARGET_SIZE
    name = (f"under load ({settings['busy']} busy on {settings.get('cores', '-')} cores): "
            f"time to a drawn list <= {LOAD_DRAWN_TO_DIALOG} of dialog's")
    if settings["busy"] == 0 or size not in settings["sizes"]:
        return [(f"under load: time to a drawn list <= {LOAD_DRAWN_TO_DIALOG} of dialog's",
                 f"{size:,}", None)]

    def check():
        a = loaded.get(("fileopen", size), {}).get("drawn_ms")
        b = loaded.get(("dialog", size), {}).get("drawn_ms")
        r = ratio(a, b)
        return ("-", None) if r is None else (f"{text(a)} / {text(b)} ms = {r:.3f}",
                                               r <= LOAD_DRAWN_TO_DIALOG)
    return [(name, f"{size:,}", check)]


def print_idle(idle):
    if idle is None:
        print("\nidle wake-ups: not run (BENCH_IDLE=0)")
        return
    settings = idle["settings"]
    print(f"\nidle: each program left alone for {settings['seconds']:g} s in a tmux window of"
          f" each size, over {settings['files']:,} files, once its screen is drawn and it has"
          f" settled; the most of {settings['runs']} runs")
    header = ["program"] + [size + (" (too small)" if size == "60x20" else "")
                            for size in settings["sizes"]]
    for key, title in (("wakeups", "wake-ups (voluntary context switches), all threads"),
                       ("involuntary", "involuntary context switches, all threads"),
                       ("threads", "threads at the end")):
        table(f"idle: {title}", header,
              [[name] + [text(idle.get((program, size), {}).get(key), 0)
                         for size in settings["sizes"]] for program, name in IDLE_PROGRAMS])


def print_gbench(gbench, sizes):
    if not gbench:
        return
    names = list(dict.fromkeys(name for name, _ in gbench))

    def cell(name, size, unit=""):
        v = gbench.get((name, size))
        if v is None:
            return "-"
        digits = 3 if v["ms"] < 10 else 1
        sent = "" if v["bytes"] is None else f" ({v['bytes']:.0f} B)"
        return text(v["ms"], digits) + unit + sent

    rows = [[name] + [cell(name, s) for s in sizes] for name in names
            if any((name, s) in gbench for s in sizes)]
    table("in-process benchmarks, ms (bytes sent), medians of 5 repetitions",
          ["benchmark"] + [f"{s:,} files" for s in sizes], rows)
    for name in names:
        if (name, None) in gbench:
            print(f"{name}: {cell(name, None, ' ms')}")


# A target's verdict at one size: (figure text, holds or None where there is no figure).
def drawn_to_dialog(data, size):
    r = ratio(data[("fileopen", size)]["drawn_ms"], data[("dialog", size)]["drawn_ms"])
    if r is None:
        return "-", None
    aim = "aim 0.5 met" if r <= 0.5 else "aim 0.5 not met"
    return f"{text(data[('fileopen', size)]['drawn_ms'])} / " \
           f"{text(data[('dialog', size)]['drawn_ms'])} ms = {r:.3f} ({aim})", r <= 0.6


def drawn_to_mc(data, size):
    a, b = data[("fileopen", size)]["drawn_ms"], data[("mc", size)]["drawn_ms"]
    r = ratio(a, b)
    return ("-", None) if r is None else (f"{text(a)} / {text(b)} ms = {r:.3f}", r < 1.0)


def peak_to_dialog(limit):
    def check(data, size):
        a, b = data[("fileopen", size)]["peak_mib"], data[("dialog", size)]["peak_mib"]
        r = ratio(a, b)
        return ("-", None) if r is None else (f"{text(a)} / {text(b)} MiB = {r:.3f}", r <= limit)
    return check


def bytes_to_peers(data, size):
    ours = data[("fileopen", size)]["bytes_down"]
    peers = [data[(p, size)]["bytes_down"] for p in PEERS]
    if ours is None or None in peers:
        return "-", None
    return f"{ours:.0f} vs {peers[0]:.0f} / {peers[1]:.0f} B", ours <= min(peers)


def idle_switches(data, size):
    n = data[("fileopen", size)]["idle_switches"]
    return ("-", None) if n is None else (f"{n:.0f}", n <= IDLE_SWITCHES)


def exit_to_dialog(data, size):
    a, b = data[("fileopen", size)]["exit_ms"], data[("dialog", size)]["exit_ms"]
    r = ratio(a, b)
    return ("-", None) if r is None else (f"{text(a)} / {text(b)} ms = {r:.3f}", r <= 1.1)


def slow_drawn_to_dialog(slow, listing):
    a = slow.get((listing, "fileopen"), {}).get("drawn_ms")
    b = slow.get((listing, "dialog"), {}).get("drawn_ms")
    r = ratio(a, b)
    if r is None:
        return "-", None
    aim = f"aim {SLOW_DRAWN_AIM} " + ("met" if r <= SLOW_DRAWN_AIM else "not met")
    return f"{text(a)} / {text(b)} ms = {r:.3f} ({aim})", r <= SLOW_DRAWN_TO_DIALOG


def slow_requests(slow, listing):
    n = slow.get((listing, "fileopen"), {}).get("per_entry")
    return ("-", None) if n is None else (f"{n:.2f}", n <= SLOW_REQUESTS_PER_ENTRY)


def slow_targets(slow):
    """(target, where, check or None where it was not run) on the slow mount."""
    settings = slow["settings"]
    files = f"{settings['files']:,}" if "files" in settings else "-"
    rows = []
    for name, check in (
            (f"slow mount: time to a drawn list <= {SLOW_DRAWN_TO_DIALOG} of dialog's",
             slow_drawn_to_dialog),
            (f"slow mount: <= {SLOW_REQUESTS_PER_ENTRY} metadata requests per entry",
             slow_requests)):
        for listing, title in SLOW_LISTINGS:
            measured = any(key[0] == listing for key in slow if isinstance(key, tuple))
            rows.append((f"{name}, {title}", files,
                         (lambda c=check, l=listing: c(slow, l)) if measured else None))
    return rows


def targets(sizes):
    """(target, size, check) for every target and size it is set at."""
    every = sorted(sizes)
    rows = []
    for s in LARGE_SIZES:
        rows.append(("time to a drawn list <= 0.6 of dialog's", s, drawn_to_dialog))
    for s in LARGE_SIZES:
        rows.append(("time to a drawn list below mc's", s, drawn_to_mc))
    rows.append(("peak memory <= 1.2 of dialog's", 100000, peak_to_dialog(1.2)))
    rows.append(("peak memory <= dialog's", 1000000, peak_to_dialog(1.0)))
    for s in every:
        rows.append(("bytes per Down <= the smaller of dialog's and mc's", s, bytes_to_peers))
    for s in every:
        rows.append((f"idle: <= {IDLE_SWITCHES} context switches in 3 s", s, idle_switches))
    for s in every:
        rows.append(("Esc to exit <= 1.1 of dialog's", s, exit_to_dialog))
    return rows


def idle_targets(idle):
    """(target, where, check or None where it was not run) of the idle wake-ups."""
    if idle is None:
        return [(f"idle: {IDLE_WAKEUPS} wake-ups in 5 s", "-", None)]
    settings = idle["settings"]
    rows = []
    for size in settings["sizes"]:
        def check(size=size):
            n = idle.get(("fileopen", size), {}).get("wakeups")
            return ("-", None) if n is None else (f"{n:.0f}", n <= IDLE_WAKEUPS)
        where = " (the size notice)" if size == "60x20" else ""
        rows.append((f"idle: {IDLE_WAKEUPS} wake-ups in {settings['seconds']:g} s, {size}{where}",
                     f"{settings['files']:,}", check))
    return rows


def print_targets(data, sizes, slow, loaded, idle):
    rows, counts = [], {"holds": 0, "FAILS": 0, "not run": 0, "no figure": 0}
    checks = [(name, f"{size:,}", (lambda c=check, s=size: c(data, s)) if size in sizes else None)
              for name, size, check in targets(sizes)]
    for name, files, check in (checks + idle_targets(idle) + slow_targets(slow) +
                               loaded_targets(loaded)):
        if check is None:
            figure, verdict = "-", "not run"
        else:
            figure, holds = check()
            verdict = "no figure" if holds is None else "holds" if holds else "FAILS"
        counts[verdict] += 1
        rows.append([name, files, figure, verdict])
    table("targets", ["target", "files", "figure", "verdict"], rows)
    print("\n" + ", ".join(f"{n} {verdict}" for verdict, n in counts.items() if n))


def main():
    results, sizes = sys.argv[1], [int(s) for s in sys.argv[2].split()]
    data = {(p, s): figures(load_runs(results, s, p)) for p in PROGRAMS for s in sizes}
    floors = {}
    for s in sizes:
        with open(os.path.join(results, str(s), "ls.json")) as f:
            floors[s] = json.load(f)
    slow = load_slow(results)
    loaded = load_loaded(results)
    idle = load_idle(results)
    print(code_version()["text"])
    print_figures(data, floors, sizes)
    print_ratios(data, sizes)
    print_idle(idle)
    print_slow(slow)
    print_loaded(loaded)
    print_gbench(load_gbench(results), sizes)
    print_targets(data, sizes, slow, loaded, idle)


if __name__ == "__main__":
    main()
