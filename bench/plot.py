#!/usr/bin/env python3
"""Draws the figures bench/run collected as SVG (plain text, no plotting library):

    bench-drawn.svg      time to a drawn list against the number of files, every
                         program and floor measured, both axes logarithmic
    bench-slowmount.svg  time to a drawn list on the slow mount, with the
                         metadata requests per entry of each program

    plot.py RESULTS_DIR "SIZES" OUT_DIR
"""

import json
import math
import os
import sys
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
import report  # noqa: E402

# Colours that stay apart for readers with a red-green weakness too.
STYLE = {
    "fileopen": ("#0072b2", "", 3.0),
    "dialog": ("#d55e00", "", 2.0),
    "dialog-default-delay": ("#d55e00", "6 4", 1.5),
    "mc": ("#009e73", "", 2.0),
    "ls -ln (floor)": ("#555555", "2 3", 1.5),
    "ls -f | sort (floor)": ("#999999", "2 3", 1.5),
}
FONT = 'font-family="DejaVu Sans, Verdana, sans-serif"'


def number(value):
    return f"{value:,.0f}" if value >= 1 else f"{value:g}"


def milliseconds(value):
    if value >= 1000:
        return f"{value / 1000:g} s"
    return f"{value:g} ms"


class Svg:
    def __init__(self, width, height):
        self.width, self.height, self.parts = width, height, []

    def add(self, text):
        self.parts.append(text)

    def text(self, x, y, content, size=12, anchor="start", weight="normal", colour="#222222"):
        self.add(f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" text-anchor="{anchor}" '
                 f'font-weight="{weight}" fill="{colour}" {FONT}>{escape(content)}</text>')

    def line(self, x1, y1, x2, y2, colour="#cccccc", width=1.0, dash=""):
        dashes = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" '
                 f'stroke="{colour}" stroke-width="{width}"{dashes}/>')

    def document(self, title):
        return "\n".join(
            [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
             f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">',
             f"<title>{escape(title)}</title>",
             f'<rect width="{self.width}" height="{self.height}" fill="#ffffff"/>']
            + self.parts + ["</svg>", ""])


def decades(low, high):
    return range(math.floor(math.log10(low)), math.ceil(math.log10(high)) + 1)


def drawn_chart(series, sizes, runs, version):
    """series: [(name, [(files, ms)])], drawn on log-log axes."""
    svg = Svg(760, 470)
    left, top, right, bottom = 80, 62, 560, 410
    values = [ms for _, points in series for _, ms in points]
    x_decades = list(decades(min(sizes), max(sizes)))
    if len(x_decades) < 2:
        x_decades.append(x_decades[0] + 1)
    y_decades = list(decades(min(values), max(values)))
    if len(y_decades) < 2:
        y_decades.append(y_decades[0] + 1)
    x_low, x_high = x_decades[0], x_decades[-1]
    y_low, y_high = y_decades[0], y_decades[-1]

    def x_of(files):
        return left + (math.log10(files) - x_low) / (x_high - x_low) * (right - left)

    def y_of(ms):
        return bottom - (math.log10(ms) - y_low) / (y_high - y_low) * (bottom - top)

    svg.text(left, 24, "Time to a drawn list", size=16, weight="bold")
    svg.text(left, 44, f"median of {runs} runs, log-log; {version}", size=11, colour="#555555")
    for d in y_decades:
        y = y_of(10 ** d)
        svg.line(left, y, right, y)
        svg.text(left - 8, y + 4, milliseconds(10 ** d), size=11, anchor="end")
        if d < y_high:
            for k in range(2, 10):
                svg.line(left, y_of(k * 10 ** d), right, y_of(k * 10 ** d), colour="#eeeeee")
    for d in x_decades:
        x = x_of(10 ** d)
        svg.line(x, top, x, bottom)
        svg.text(x, bottom + 18, number(10 ** d), size=11, anchor="middle")
    svg.text((left + right) / 2, bottom + 40, "files in the directory (and 50 directories)",
             size=12, anchor="middle")
    svg.line(left, bottom, right, bottom, colour="#444444")
    svg.line(left, top, left, bottom, colour="#444444")

    legend_y = top + 4
    for name, points in series:
        colour, dash, width = STYLE.get(name, ("#000000", "", 1.5))
        points = sorted(points)
        if len(points) > 1:
            path = " ".join(f"{x_of(f):.1f},{y_of(ms):.1f}" for f, ms in points)
            dashes = f' stroke-dasharray="{dash}"' if dash else ""
            svg.add(f'<polyline points="{path}" fill="none" stroke="{colour}" '
                    f'stroke-width="{width}"{dashes}/>')
        for f, ms in points:
            svg.add(f'<circle cx="{x_of(f):.1f}" cy="{y_of(ms):.1f}" r="{width + 1:.1f}" '
                    f'fill="{colour}"><title>{escape(name)}: {ms:,.1f} ms at {f:,} files'
                    f'</title></circle>')
        svg.line(right + 20, legend_y, right + 50, legend_y, colour=colour, width=width, dash=dash)
        last = points[-1]
        svg.text(right + 56, legend_y + 4, name, size=12,
                 weight="bold" if name == "fileopen" else "normal")
        svg.text(right + 56, legend_y + 18, f"{last[1]:,.1f} ms at {last[0]:,}", size=10,
                 colour="#555555")
        legend_y += 38
    return svg.document("Time to a drawn list against the number of files")


def slow_chart(slow, version):
    settings = slow["settings"]
    programs = [("fileopen", "fileopen"), ("dialog", "dialog"), ("ls -ln", "ls -ln (floor)")]
    svg = Svg(780, 120 + 150 * len(report.SLOW_LISTINGS))
    left, right = 170, 560
    svg.text(20, 24, f"Time to a drawn list on a slow mount: {settings['files']:,} files, "
             f"{settings['delay_ms']:g} ms per metadata request", size=16, weight="bold")
    svg.text(20, 44, f"FUSE passthrough, no kernel caching; median of {settings['runs']} runs; "
             f"{version}", size=11, colour="#555555")
    values = [slow[(listing, p)]["drawn_ms"] for listing, _ in report.SLOW_LISTINGS
              for p, _ in programs if slow.get((listing, p), {}).get("drawn_ms") is not None]
    if not values:
        svg.text(20, 80, f"not run: {settings.get('skipped')}", size=12)
        return svg.document("Time to a drawn list on a slow mount")
    # Ticks a round number of seconds apart, about six of them.
    tick = 10 ** math.floor(math.log10(max(values) / 6))
    for factor in (1, 2, 5, 10):
        if max(values) / (factor * tick) <= 7:
            tick *= factor
            break
    scale = math.ceil(max(values) / tick) * tick

    def x_of(ms):
        return left + ms / scale * (right - left)
    y = 80
    for listing, title in report.SLOW_LISTINGS:
        svg.text(20, y, title, size=13, weight="bold")
        y += 12
        dialog = slow.get((listing, "dialog"), {}).get("drawn_ms")
        first = y
        for program, label in programs:
            figures = slow.get((listing, program), {})
            ms = figures.get("drawn_ms")
            colour = STYLE.get(label, STYLE.get(program, ("#000000", "", 1)))[0]
            svg.text(left - 10, y + 17, label, size=12, anchor="end",
                     weight="bold" if program == "fileopen" else "normal")
            if ms is not None:
                svg.add(f'<rect x="{left}" y="{y + 4}" width="{x_of(ms) - left:.1f}" height="20" '
                        f'fill="{colour}"/>')
                per = figures.get("per_entry")
                note = f"{ms / 1000:,.2f} s" + ("" if per is None else
                                                f", {per:.2f} requests per entry")
                svg.text(x_of(ms) + 6, y + 18, note, size=11)
            y += 28
        if dialog is not None:
            target = x_of(report.SLOW_DRAWN_TO_DIALOG * dialog)
            svg.line(target, first, target, y + 2, colour="#0072b2", dash="4 3")
            svg.text(target + 4, y + 14,
                     f"target: {report.SLOW_DRAWN_TO_DIALOG} of dialog's", size=10,
                     colour="#0072b2")
        y += 40
    for k in range(0, round(scale / tick) + 1):
        ms = k * tick
        svg.line(x_of(ms), y - 10, x_of(ms), y - 4, colour="#444444")
        svg.text(x_of(ms), y + 8, f"{ms / 1000:g} s", size=10, anchor="middle")
    svg.line(left, y - 10, right, y - 10, colour="#444444")
    svg.height = y + 20
    return svg.document("Time to a drawn list on a slow mount")


def main():
    results, sizes, out = sys.argv[1], [int(s) for s in sys.argv[2].split()], sys.argv[3]
    data = {(p, s): report.figures(report.load_runs(results, s, p))
            for p in report.PROGRAMS for s in sizes}
    floors = {}
    for s in sizes:
        with open(os.path.join(results, str(s), "ls.json")) as f:
            floors[s] = json.load(f)
    series = [(p, [(s, data[(p, s)]["drawn_ms"]) for s in sizes
                   if data[(p, s)]["drawn_ms"] is not None]) for p in report.PROGRAMS]
    series.append(("ls -ln (floor)", [(s, floors[s]["ls_ln_ms"]) for s in sizes]))
    series.append(("ls -f | sort (floor)", [(s, floors[s]["ls_f_sort_ms"]) for s in sizes]))
    series = [(name, points) for name, points in series if points]
    runs = max((len(report.load_runs(results, s, "fileopen")) for s in sizes), default=0)
    code = report.code_version()
    version = (f"commit {code['commit']}" + (" with changes" if code.get("changed") else "")
               + f", {code['measured']}") if code["commit"] else code["text"]
    os.makedirs(out, exist_ok=True)
    written = []
    with open(os.path.join(out, "bench-drawn.svg"), "w") as f:
        f.write(drawn_chart(series, sizes, runs, version))
    written.append("bench-drawn.svg")
    slow = report.load_slow(results)
    if "files" in slow["settings"]:
        with open(os.path.join(out, "bench-slowmount.svg"), "w") as f:
            f.write(slow_chart(slow, version))
        written.append("bench-slowmount.svg")
    print(f"\nfigures drawn: {', '.join(os.path.join(out, w) for w in written)}")


if __name__ == "__main__":
    main()
