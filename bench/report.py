#!/usr/bin/env python3
"""Prints the figures bench/run collected: per program and size, the medians of
its runs; the ratios of fileopen to each peer; the in-process benchmarks; and
whether each target holds.

    report.py RESULTS_DIR "SIZES"
"""

import glob
import json
import os
import statistics
import sys

PROGRAMS = ["fileopen", "dialog", "dialog-default-delay", "mc"]
PEERS = ["dialog", "mc"]
IN_WINDOW_DOWNS = 5  # the first Downs move the highlight inside every program's window
LARGE_SIZES = [100000, 1000000]  # where the time to a drawn list has targets
IDLE_SWITCHES = 3  # at most, in the 3 s idle window


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def load_runs(results, size, program):
    runs = []
    for path in sorted(glob.glob(os.path.join(results, str(size), f"{program}.*.json"))):
        with open(path) as f:
            runs.append(json.load(f))
    return runs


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
]
# Figures of the run with dialog's default escape delay that mean something.
DEFAULT_DELAY_METRICS = ("drawn_ms", "exit_ms", "peak_mib")
RATIO_METRICS = ["drawn_ms", "key_ms", "bytes_window", "bytes_down", "exit_ms", "peak_mib"]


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


def print_targets(data, sizes):
    rows, counts = [], {"holds": 0, "FAILS": 0, "not run": 0, "no figure": 0}
    for name, size, check in targets(sizes):
        if size not in sizes:
            figure, verdict = "-", "not run"
        else:
            figure, holds = check(data, size)
            verdict = "no figure" if holds is None else "holds" if holds else "FAILS"
        counts[verdict] += 1
        rows.append([name, f"{size:,}", figure, verdict])
    table("targets", ["target", "files", "figure", "verdict"], rows)
    print("\n" + ", ".join(f"{n} {verdict}" for verdict, n in counts.items() if n))


def main():
    results, sizes = sys.argv[1], [int(s) for s in sys.argv[2].split()]
    data = {(p, s): figures(load_runs(results, s, p)) for p in PROGRAMS for s in sizes}
    floors = {}
    for s in sizes:
        with open(os.path.join(results, str(s), "ls.json")) as f:
            floors[s] = json.load(f)
    print_figures(data, floors, sizes)
    print_ratios(data, sizes)
    print_gbench(load_gbench(results), sizes)
    print_targets(data, sizes)


if __name__ == "__main__":
    main()
