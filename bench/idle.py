#!/usr/bin/env python3
"""Counts the wake-ups of an idle program: runs it as the only process of a new
tmux session of the given size, waits until its screen shows TEXT and then for
the program to settle, and counts its context switches over the window, summed
over all its threads (/proc/PID/task/*/status). Each voluntary switch is a
wake-up: the thread ran and went back to sleep. Then Esc ends it.

    idle.py --socket NAME --size COLUMNSxROWS --marker TEXT [--seconds S]
            [--setsid] [--exit KEY] [--directory DIR] --out FILE -- PROGRAM ARGS...

--socket names the tmux server (tmux -L NAME); --setsid starts the program
without a controlling terminal (setsid -w), on the pane's terminal all the same;
--exit is the key that ends it, as tmux names it (default Escape); --directory
its working directory. The figures go to FILE as JSON.
"""

import argparse
import glob
import json
import os
import shlex
import subprocess
import time

SETTLE_SECONDS = 1.0  # after the marker shows: the last drawing, workers ending
DRAW_LIMIT = 60.0
EXIT_LIMIT = 5.0


def tmux(socket, *arguments):
    return subprocess.run(["tmux", "-L", socket, *arguments], check=True,
                          capture_output=True, text=True).stdout


def switches(pid):
    """{thread: (voluntary, involuntary)} of the threads alive now."""
    counts = {}
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        thread = int(path.split("/")[4])
        voluntary = involuntary = None
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        voluntary = int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches:"):
                        involuntary = int(line.split()[1])
        except OSError:
            continue  # the thread has ended
        counts[thread] = (voluntary, involuntary)
    return counts


def program_pid(pane_pid, setsid):
    """The measured process: the pane's own, or the child setsid -w started."""
    if not setsid:
        return pane_pid
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            with open(f"/proc/{pane_pid}/task/{pane_pid}/children") as f:
                children = f.read().split()
        except OSError:
            children = []
        if children:
            return int(children[0])
        time.sleep(0.02)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--socket", required=True)
    parser.add_argument("--size", required=True)
    parser.add_argument("--marker", required=True)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--setsid", action="store_true")
    parser.add_argument("--exit", default="Escape")
    parser.add_argument("--directory", default=os.getcwd())
    parser.add_argument("--out", required=True)
    parser.add_argument("argv", nargs="+")
    options = parser.parse_args()
    columns, rows = options.size.split("x")
    session = f"idle-{os.getpid()}"
    argv = (["setsid", "-w"] if options.setsid else []) + options.argv
    # The pane's process is the program itself (or setsid), so that its id is the pane's.
    tmux(options.socket, "new-session", "-d", "-s", session, "-x", columns, "-y", rows,
         "-c", options.directory,
         "exec " + " ".join(shlex.quote(a) for a in argv))
    result = {"size": options.size, "setsid": options.setsid, "seconds": options.seconds,
              "wakeups": None}
    try:
        pane_pid = int(tmux(options.socket, "display-message", "-p", "-t", session,
                            "#{pane_pid}").strip())
        pid = program_pid(pane_pid, options.setsid)
        deadline = time.monotonic() + DRAW_LIMIT
        shown = False
        while pid is not None and time.monotonic() < deadline:
            if options.marker in tmux(options.socket, "capture-pane", "-p", "-t", session):
                shown = True
                break
            time.sleep(0.05)
        if shown:
            time.sleep(SETTLE_SECONDS)
            before = switches(pid)
            time.sleep(options.seconds)
            after = switches(pid)
            common = before.keys() & after.keys()
            result.update({
                "wakeups": sum(after[t][0] - before[t][0] for t in common),
                "involuntary": sum(after[t][1] - before[t][1] for t in common),
                "threads_before": len(before),
                "threads_after": len(after),
            })
            tmux(options.socket, "send-keys", "-t", session, options.exit)
            deadline = time.monotonic() + EXIT_LIMIT
            while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
                time.sleep(0.02)
    finally:
        subprocess.run(["tmux", "-L", options.socket, "kill-session", "-t", session],
                       capture_output=True)
    with open(options.out, "w") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
