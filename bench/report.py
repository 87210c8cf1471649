#!/usr/bin/env python3
"""Prints the figures bench/run collected: per program and size, the medians of
its runs; the ratios of fileopen to each peer; and whether each target holds.

    report.py RESULTS_DIR "SIZES"
"""

import glob
import json
import os
import statistics
import sys

PROGRAMS = ["fileopen", "dialog", "dialog-default-delay", "mc"]
PEERS = ["dialog", "mc"]
ESCAPE_DELAY_MS = 25
IN_WINDOW_DOWNS = 5  # the first Downs move the highlight inside every program's window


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
    peaks = [r.get("peak_kib") for r in runs]
    return {
        "drawn_ms": median([r.get("drawn_ms") for r in runs]),
        "key_ms": median(downs),
        "bytes_window": median(window),
        "bytes_down": median(every),
        "idle_percent": median([r.get("idle_percent") for r in runs]),
        "exit_ms": median([r.get("exit_ms") for r in runs]),
        "peak_mib": None if median(peaks) is None else median(peaks) / 1024,
    }


def load_gbench(results):
    path = os.path.join(results, "gbench.json")
    if not os.path.exists(path):
        return {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
    with open(path) as f:
        data = json.load(f)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"]
            medians[name] = {"ms": b["real_time"] * scale[b["time_unit"]]}
            if "bytes" in b:
                medians[name]["bytes"] = b["bytes"]
    return medians, data.get("context", {})


def text(value, digits=1):
    if value is None:
        return "-"
    return f"{value:.{digits}f}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def table(title, header, rows):
    print(f"\n{title}")
    widths = [max(len(str(x)) for x in column) for column in zip(header, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).rjust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


def main():
    results, sizes = sys.argv[1], [int(s) for s in sys.argv[2].split()]
    data = {(p, s): figures(load_runs(results, s, p)) for p in PROGRAMS for s in sizes}
    floors = {}
    for s in sizes:
        with open(os.path.join(results, str(s), "ls.json")) as f:
            floors[s] = json.load(f)
    gbench, context = load_gbench(results) or ({}, {})

    metrics = [
        ("drawn_ms", "time to a drawn list (ms)", 1),
        ("key_ms", "median key latency, Down (ms)", 2),
        ("bytes_window", "bytes per Down inside the window", 0),
        ("bytes_down", "bytes per Down, all 50", 0),
        ("idle_percent", "idle CPU over 3 s (% of one core)", 2),
        ("exit_ms", "Esc (mc: F10) to exit (ms)", 1),
        ("peak_mib", "peak memory, VmHWM (MiB)", 1),
    ]
    header = ["program"] + [f"{s} files" for s in sizes]
    for key, title, digits in metrics:
        rows = []
        for p in PROGRAMS:
            if p == "dialog-default-delay" and key not in ("drawn_ms", "exit_ms", "peak_mib"):
                continue
            rows.append([p] + [text(data[(p, s)][key], digits) for s in sizes])
        if key == "drawn_ms":
            rows.append(["ls -ln (floor)"] + [text(floors[s]["ls_ln_ms"]) for s in sizes])
            rows.append(["ls -f | sort (floor)"] + [text(floors[s]["ls_f_sort_ms"]) for s in sizes])
        table(title, header, rows)

    rows = []
    for key, title, digits in metrics:
        for peer in PEERS:
            rows.append([f"{key} fileopen/{peer}"] + [
                text(ratio(data[("fileopen", s)][key], data[(peer, s)][key]), 2) for s in sizes])
    rows.append(["exit_ms fileopen/dialog-default-delay"] + [
        text(ratio(data[("fileopen", s)]["exit_ms"], data[("dialog-default-delay", s)]["exit_ms"]), 2)
        for s in sizes])
    table("ratios of fileopen to each peer", ["ratio"] + [f"{s} files" for s in sizes], rows)

    if gbench:
        rows = [[name, text(v["ms"], 3), text(v.get("bytes"), 0)] for name, v in gbench.items()]
        table("in-process benchmarks (medians of 5 repetitions)", ["benchmark", "ms", "bytes"], rows)

    small, large = min(sizes), max(sizes)
    f = lambda p, s, k: data[(p, s)][k]
    g = lambda name: gbench.get(name, {}).get("ms")
    checks = []
    relist = g(f"Relist/cold/{large}")
    checks.append((f"relist of {large} files <= 1/2 of ls -ln",
                   ratio(relist, floors[large]["ls_ln_ms"]), 0.5))
    for peer in PEERS:
        checks.append((f"start to drawn list at {large} files <= 1/2 of {peer}",
                       ratio(f("fileopen", large, "drawn_ms"), f(peer, large, "drawn_ms")), 0.5))
    # The pane's own work (window read from the record file, rows drawn); what the
    # terminal then sends depends on the names shown, not on the length of the list.
    key_in_process = ratio(g(f"PaneDown/{large}"), g(f"PaneDown/{small}"))
    checks.append((f"scrolling Down (in process) at {large} / at {small} files within 10%",
                   key_in_process, 1.1))
    checks.append((f"scrolling Down (whole process) at {large} / at {small} files within 10%",
                   ratio(f("fileopen", large, "key_ms"), f("fileopen", small, "key_ms")), 1.1))
    checks.append(("bytes per Down inside the window <= 100 (every size)",
                   max((f("fileopen", s, "bytes_window") or 1e9) for s in sizes), 100))
    checks.append(("idle CPU <= 0.5% of one core (every size)",
                   max((f("fileopen", s, "idle_percent") or 1e9) for s in sizes), 0.5))
    checks.append((f"Esc to exit <= {ESCAPE_DELAY_MS} + 10 ms (every size)",
                   max((f("fileopen", s, "exit_ms") or 1e9) for s in sizes), ESCAPE_DELAY_MS + 10))
    checks.append((f"Esc to exit ahead of dialog with the same delay (every size)",
                   max((ratio(f("fileopen", s, "exit_ms"), f("dialog", s, "exit_ms")) or 1e9)
                       for s in sizes), 1.0))
    checks.append((f"peak memory at {large} files <= dialog --fselect",
                   ratio(f("fileopen", large, "peak_mib"), f("dialog", large, "peak_mib")), 1.0))
    rows = [[name, text(value, 3), f"<= {limit}", "holds" if value is not None and value <= limit
             else "FAILS"] for name, value, limit in checks]
    table("targets", ["target", "figure", "limit", "verdict"], rows)


if __name__ == "__main__":
    main()
