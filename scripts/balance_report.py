#!/usr/bin/env python3
"""Balance report: runs the game's own balance rounds for a few levels and stand-in players,
and writes what a designer reads after a tuning change:

  report.md   a table per level and player (rank, points, growth, bots, screen share)
  report.csv  the same figures, one row per case, for a spreadsheet
  chart.svg   the slime's median size through the round, and how often the player ends in
              the bottom third, side by side for every case
  chart.png   the same chart as a picture, where rsvg-convert is installed

Usage:
  scripts/balance_report.py [--slime build-dev/slime] [--rounds 20] [--levels 1,4,6]
                            [--steer idle,greedy] [--seed 1] [--out balance-report]

Every round is seeded (seeds --seed .. --seed+rounds-1), so two reports of the same build and
content are identical, and a difference between two builds is the tuning's doing.
"""
import argparse
import csv
import html
import os
import re
import shutil
import subprocess
import sys

# What the balance run prints, line by line, and the figures each line carries.
PATTERNS = [
    ("bottom_third_pct", r"player in the bottom third:\s+([\d.]+) %"),
    ("median_points", r"player's points \(median\):\s+([\d.]+)"),
    ("scale_20,scale_45,scale_70,scale_90", r"scale at 20, 45, 70, 90 s \(median\):\s+([\d.]+), ([\d.]+), ([\d.]+), ([\d.]+)"),
    ("growth_70_90,still_growing_pct", r"scale at 90 s / at 70 s \(median\):\s+([\d.]+)\s+\(>= 1.2 in ([\d.]+) %"),
    ("swallowable_at_90", r"swallowable on screen at 90 s:\s+([\d.]+)"),
    ("best_to_worst_bot", r"best bot / worst bot \(median\):\s+([\d.]+)"),
    ("bots_busy_pct", r"every bot scored within 30 s:\s+([\d.]+) %"),
    ("screen_share_median,screen_share_max", r"slime's share of screen width:\s+([\d.]+) median, ([\d.]+) at most"),
    ("bots_in_buildings", r"bots inside building footprints:\s+(\d+)"),
]
HEADER = re.compile(r"balance: level (\d+), (\w+) player, (\d+) rounds")

COLUMNS = [
    ("level", "Level"), ("steer", "Player"), ("rounds", "Rounds"),
    ("bottom_third_pct", "Bottom third %"), ("median_points", "Points (median)"),
    ("scale_20", "Size 20 s"), ("scale_45", "Size 45 s"), ("scale_70", "Size 70 s"), ("scale_90", "Size 90 s"),
    ("growth_70_90", "Growth 70→90 s"), ("still_growing_pct", "Still growing %"),
    ("swallowable_at_90", "Food on screen 90 s"), ("best_to_worst_bot", "Best/worst bot"),
    ("bots_busy_pct", "Bots scoring by 30 s %"), ("screen_share_median", "Screen share"),
    ("screen_share_max", "Screen share max"), ("bots_in_buildings", "Bots in buildings"),
]


def parse(text):
    """The cases in one balance run's output, as dicts of figures."""
    cases, current = [], None
    for line in text.splitlines():
        m = HEADER.search(line)
        if m:
            current = {"level": int(m.group(1)), "steer": m.group(2), "rounds": int(m.group(3))}
            cases.append(current)
            continue
        if current is None:
            continue
        for names, pattern in PATTERNS:
            m = re.search(pattern, line)
            if m:
                for name, value in zip(names.split(","), m.groups()):
                    current[name] = float(value)
    return cases


def run_case(slime, rounds, level, steer, seed):
    command = [slime, "--balance", str(rounds), "--level", str(level), "--steer", steer, "--seed", str(seed)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"balance_report: {' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    cases = parse(done.stdout)
    if not cases:
        sys.exit(f"balance_report: no figures in the output of {' '.join(command)}")
    missing = [key for key, _ in COLUMNS if key not in cases[0]]
    if missing:
        sys.exit(f"balance_report: the balance run no longer prints {', '.join(missing)}")
    return cases


def cell(value):
    if isinstance(value, float):
        return f"{value:.0f}" if value >= 100 else f"{value:.2f}".rstrip("0").rstrip(".") if value % 1 else f"{value:.0f}"
    return str(value)


def markdown(cases, command):
    out = ["# Balance report", "", f"Made with `{command}`.", ""]
    out.append("| " + " | ".join(title for _, title in COLUMNS) + " |")
    out.append("|" + "---|" * len(COLUMNS))
    for c in cases:
        out.append("| " + " | ".join(cell(c[key]) for key, _ in COLUMNS) + " |")
    out += ["", "Sizes are the slime's width scale (median over the rounds) at that many seconds after GO.",
            "\"Bottom third\" counts rounds the player ended in the bottom third of the ranks, or eaten.", ""]
    return "\n".join(out)


PALETTE = ["#2f7ed8", "#e4572e", "#29a35a", "#9b59b6", "#f0a202", "#17becf", "#7f7f7f", "#bcbd22"]


def svg_chart(cases):
    """Two panels: size through the round per case (lines), bottom-third share per case (bars)."""
    width, height = 1040, 520
    left_x, left_w, top, plot_h = 70, 470, 70, 360
    right_x, right_w = 620, 300
    times = [20, 45, 70, 90]
    top_scale = max(max(c[f"scale_{t}"] for t in times) for c in cases) or 1
    top_scale = (int(top_scale / 5) + 1) * 5
    e = html.escape
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'font-family="DejaVu Sans, sans-serif" font-size="13">',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>',
             f'<text x="{width / 2}" y="30" text-anchor="middle" font-size="18" font-weight="bold">'
             f'Balance: {cases[0]["rounds"]} seeded rounds per level and player</text>']

    def x_of(t):
        return left_x + (t - 0) / 100 * left_w

    def y_of(v):
        return top + plot_h - v / top_scale * plot_h

    # Left panel: axes, grid, one line per case.
    parts.append(f'<text x="{left_x + left_w / 2}" y="{top - 12}" text-anchor="middle" font-weight="bold">'
                 f'Slime size through the round (median)</text>')
    for k in range(6):
        v = top_scale * k / 5
        y = y_of(v)
        parts.append(f'<line x1="{left_x}" y1="{y:.1f}" x2="{left_x + left_w}" y2="{y:.1f}" stroke="#e5e5e5"/>')
        parts.append(f'<text x="{left_x - 8}" y="{y + 4:.1f}" text-anchor="end">{v:g}</text>')
    for t in [0, 20, 45, 70, 90]:
        parts.append(f'<text x="{x_of(t):.1f}" y="{top + plot_h + 18}" text-anchor="middle">{t} s</text>')
    parts.append(f'<line x1="{left_x}" y1="{top + plot_h}" x2="{left_x + left_w}" y2="{top + plot_h}" stroke="#333"/>')
    parts.append(f'<line x1="{left_x}" y1="{top}" x2="{left_x}" y2="{top + plot_h}" stroke="#333"/>')
    parts.append(f'<text x="{left_x + left_w / 2}" y="{top + plot_h + 38}" text-anchor="middle">seconds after GO</text>')
    parts.append(f'<text transform="translate(20 {top + plot_h / 2}) rotate(-90)" text-anchor="middle">width scale</text>')
    for i, c in enumerate(cases):
        colour = PALETTE[i % len(PALETTE)]
        dash = ' stroke-dasharray="6 4"' if c["steer"] == "idle" else ""
        points = " ".join(f"{x_of(t):.1f},{y_of(c[f'scale_{t}']):.1f}" for t in times)
        parts.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2.5"{dash}/>')
        for t in times:
            parts.append(f'<circle cx="{x_of(t):.1f}" cy="{y_of(c[f"scale_{t}"]):.1f}" r="3.5" fill="{colour}"/>')
        ly = top + 8 + i * 18
        parts.append(f'<line x1="{left_x + 12}" y1="{ly}" x2="{left_x + 36}" y2="{ly}" stroke="{colour}" '
                     f'stroke-width="2.5"{dash}/>')
        parts.append(f'<text x="{left_x + 42}" y="{ly + 4}">level {c["level"]}, {e(c["steer"])}</text>')

    # Right panel: bottom-third share, one bar per case.
    parts.append(f'<text x="{right_x + right_w / 2}" y="{top - 12}" text-anchor="middle" font-weight="bold">'
                 f'Player ends in the bottom third</text>')
    bar_gap = 6
    bar_h = min(34, (plot_h - bar_gap * len(cases)) / max(1, len(cases)))
    label_w = 110
    for k in range(5):
        pct = 25 * k
        x = right_x + label_w + pct / 100 * (right_w - label_w)
        parts.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{top + plot_h}" stroke="#e5e5e5"/>')
        parts.append(f'<text x="{x:.1f}" y="{top + plot_h + 18}" text-anchor="middle">{pct} %</text>')
    for i, c in enumerate(cases):
        colour = PALETTE[i % len(PALETTE)]
        y = top + i * (bar_h + bar_gap)
        w = c["bottom_third_pct"] / 100 * (right_w - label_w)
        parts.append(f'<text x="{right_x + label_w - 6}" y="{y + bar_h / 2 + 4:.1f}" text-anchor="end">'
                     f'L{c["level"]} {e(c["steer"])}</text>')
        opacity = ' fill-opacity="0.55"' if c["steer"] == "idle" else ""
        parts.append(f'<rect x="{right_x + label_w}" y="{y:.1f}" width="{max(w, 1):.1f}" height="{bar_h:.1f}" '
                     f'fill="{colour}"{opacity}/>')
        parts.append(f'<text x="{right_x + label_w + max(w, 1) + 4:.1f}" y="{y + bar_h / 2 + 4:.1f}">'
                     f'{c["bottom_third_pct"]:.0f} %  · {c["median_points"]:.0f} pts</text>')
    parts.append(f'<text x="{width / 2}" y="{height - 12}" text-anchor="middle" fill="#555">'
                 f'Dashed lines and pale bars: the idle player. Points are the player\'s median.</text>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--slime", default=os.path.join("build-dev", "slime"))
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--levels", default="1,4,6")
    ap.add_argument("--steer", default="idle,greedy")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="balance-report")
    args = ap.parse_args()
    if args.rounds < 1:
        sys.exit("balance_report: --rounds must be at least 1")
    try:
        levels = [int(v) for v in args.levels.split(",") if v]
    except ValueError:
        sys.exit(f"balance_report: --levels: expected numbers such as 1,4,6, got {args.levels!r}")
    steers = [s for s in args.steer.split(",") if s]
    for s in steers:
        if s not in ("idle", "greedy"):
            sys.exit(f"balance_report: --steer: expected idle and/or greedy, got {s!r}")
    if not os.access(args.slime, os.X_OK):
        sys.exit(f"balance_report: no game binary at {args.slime} (build it, or pass --slime)")

    cases = []
    for level in levels:
        for steer in steers:
            cases += run_case(args.slime, args.rounds, level, steer, args.seed)
    os.makedirs(args.out, exist_ok=True)
    command = (f"scripts/balance_report.py --rounds {args.rounds} --levels {args.levels} "
               f"--steer {args.steer} --seed {args.seed}")
    report = markdown(cases, command)
    with open(os.path.join(args.out, "report.md"), "w") as f:
        f.write(report)
    with open(os.path.join(args.out, "report.csv"), "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow([key for key, _ in COLUMNS])
        for c in cases:
            writer.writerow([c[key] for key, _ in COLUMNS])
    with open(os.path.join(args.out, "chart.svg"), "w") as f:
        f.write(svg_chart(cases))
    written = ["report.md", "report.csv", "chart.svg"]
    if shutil.which("rsvg-convert"):
        svg, png = os.path.join(args.out, "chart.svg"), os.path.join(args.out, "chart.png")
        if subprocess.run(["rsvg-convert", svg, "-o", png]).returncode == 0:
            written.append("chart.png")
    print(report)
    print(f"written in {args.out}: {', '.join(written)}")


if __name__ == "__main__":
    main()
