#!/usr/bin/env python3
"""Runs one program on a pseudo-terminal of its own, shows its output on ours (a
tmux pane) and measures it: time to a drawn screen, idle processor time and
context switches, latency and bytes of each Down key, peak memory, the time from
the exit key to its end and the processor time of the whole run.

    ptyrecord.py --marker TEXT [--before KEY...] [--downs N] --exit KEY
                 [--draw-limit SECONDS] --out FILE -- PROGRAM ARGS...

The screen counts as drawn when the output has held TEXT and then been quiet for
a while; a program that has not shown TEXT after --draw-limit seconds (default
60) has no figures. Keys: tab, down, esc, f10. The figures go to FILE as JSON.
"""

import argparse
import fcntl
import glob
import json
import os
import pty
import select
import struct
import sys
import termios
import time

QUIET = 0.05  # seconds of silence that end a response
START_QUIET = 0.15  # and the first drawing
IDLE_SECONDS = 3.0
EXIT_LIMIT = 10.0

KEYS = {
    "tab": (b"\t", b"\t"),
    "down": (b"\x1b[B", b"\x1bOB"),  # normal and application cursor mode
    "esc": (b"\x1b", b"\x1b"),
    "f10": (b"\x1b[21~", b"\x1b[21~"),
}


def switches_between(before, after):
    """The switches of a window from the counts by thread at its start and end: of
    the threads alive at its end, those since the start (or their own start); a
    thread that ended inside it counts as one, the wake-up in which it ended."""
    return (sum(count - before.get(thread, 0) for thread, count in after.items())
            + sum(1 for thread in before if thread not in after))


class Child:
    def __init__(self, argv):
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        size = struct.pack("HHHH", 25, 80, 0, 0)
        try:
            size = fcntl.ioctl(sys.stdout.fileno(), termios.TIOCGWINSZ, size)
        except OSError:
            pass
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, size)
        self.seen = b""
        self.application_cursor = False
        self.exited = None
        self.status = None
        self.cpu_ms = None

    def now(self):
        return time.monotonic() - self.start

    def read(self, timeout):
        """One chunk of output (forwarded to our terminal), or None."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.reap(wait=True)
            return b""
        os.write(sys.stdout.fileno(), data)
        self.seen = (self.seen + data)[-65536:]
        on, off = self.seen.rfind(b"\x1b[?1h"), self.seen.rfind(b"\x1b[?1l")
        self.application_cursor = on > off
        return data

    def until_quiet(self, quiet, limit):
        """Reads until `quiet` seconds pass without output; (last time, bytes)."""
        last, total, deadline = None, 0, time.monotonic() + limit
        while time.monotonic() < deadline and self.exited is None:
            data = self.read(quiet)
            if data is None:
                return last, total
            if data:
                last, total = self.now(), total + len(data)
        return last, total

    def send(self, key):
        os.write(self.fd, KEYS[key][1 if self.application_cursor else 0])
        return self.now()

    def cpu_seconds(self):
        """Processor time of each thread alive now, by thread (of the whole process
        from /proc/PID/stat, in clock ticks, where the kernel keeps no schedstat)."""
        paths = glob.glob(f"/proc/{self.pid}/task/*/schedstat")
        if not paths:
            with open(f"/proc/{self.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return {"all": (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")}
        seconds = {}
        for path in paths:
            try:
                with open(path) as f:
                    seconds[path.split("/")[4]] = int(f.read().split()[0]) / 1e9
            except OSError:
                pass  # the thread has ended
        return seconds

    def context_switches(self):
        """Voluntary and involuntary switches of each thread alive now, by thread."""
        switches = {}
        for path in glob.glob(f"/proc/{self.pid}/task/*/status"):
            try:
                with open(path) as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches:",
                                            "nonvoluntary_ctxt_switches:")):
                            thread = path.split("/")[4]
                            switches[thread] = switches.get(thread, 0) + int(line.split()[1])
            except OSError:
                pass  # the thread has ended
        return switches

    def threads(self):
        return len(glob.glob(f"/proc/{self.pid}/task/*"))

    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def reap(self, wait=False):
        if self.exited is not None:
            return True
        pid, status, usage = os.wait4(self.pid, 0 if wait else os.WNOHANG)
        if pid == 0:
            return False
        self.exited, self.status = self.now(), status
        # All its threads, user and system, from its start to its end.
        self.cpu_ms = 1000 * (usage.ru_utime + usage.ru_stime)
        return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--marker", required=True)
    parser.add_argument("--before", action="append", default=[])
    parser.add_argument("--downs", type=int, default=50)
    parser.add_argument("--exit", required=True, choices=KEYS)
    parser.add_argument("--draw-limit", type=float, default=60)
    parser.add_argument("--out", required=True)
    parser.add_argument("argv", nargs="+")
    options = parser.parse_args()
    marker = options.marker.encode()

    child = Child(options.argv)
    result = {"drawn_ms": None}
    deadline = time.monotonic() + options.draw_limit
    while marker not in child.seen and time.monotonic() < deadline and child.exited is None:
        child.read(0.5)
    if marker in child.seen:
        seen = child.now()
        last, _ = child.until_quiet(START_QUIET, 30)
        result["drawn_ms"] = 1000 * (last if last is not None else seen)

    if child.exited is None and result["drawn_ms"] is not None:
        cpu, switches = child.cpu_seconds(), child.context_switches()
        started = time.monotonic()
        while time.monotonic() - started < IDLE_SECONDS:
            child.read(IDLE_SECONDS - (time.monotonic() - started))
        result["idle_switches"] = switches_between(switches, child.context_switches())
        # Of the threads alive at the end; one that ended inside the window takes
        # its processor time in it along.
        spent = sum(t - cpu.get(thread, 0) for thread, t in child.cpu_seconds().items())
        result["idle_percent"] = 100 * spent / (time.monotonic() - started)
        result["threads"] = child.threads()

        for key in options.before:
            child.send(key)
            child.until_quiet(QUIET, 5)
        latencies, sizes = [], []
        for _ in range(options.downs):
            sent = child.send("down")
            last, total = child.until_quiet(QUIET, 5)
            latencies.append(None if last is None else 1000 * (last - sent))
            sizes.append(total)
        result["down_latency_ms"] = latencies
        result["down_bytes"] = sizes
        result["peak_kib"] = child.peak_kib()

        sent = child.send(options.exit)
        while not child.reap() and child.now() - sent < EXIT_LIMIT:
            child.read(0.0005)
        result["exit_ms"] = None if child.exited is None else 1000 * (child.exited - sent)
        result["cpu_ms"] = child.cpu_ms
    if child.exited is None:
        os.kill(child.pid, 9)
        child.reap(wait=True)
    with open(options.out, "w") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
