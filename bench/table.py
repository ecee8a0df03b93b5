#!/usr/bin/env python3
"""Reads the outputs of one scripts/bench.sh run and prints one table: every figure beside its
baseline (measured in the same run, or the goal where nothing can be measured alongside) and
the ratio of the two.

Benchmarks speak to this script in two ways:
  * Google Benchmark JSON files (<name>.json): counters picked out below;
  * lines of their own console output (<name>.log) of the form
        figure | label | value | unit | baseline label | baseline value
"""
import json
import pathlib
import re
import sys

out = pathlib.Path(sys.argv[1])
rows = []  # (figure, value, unit, baseline label, baseline value)


def add(figure, value, unit, baseline, base_value):
    rows.append((figure, value, unit, baseline, base_value))


def counters(name):
    """The counters of each benchmark in <name>.json, by benchmark name without its run options
    ("BM_PageImages/iterations:1" is "BM_PageImages"); of repetitions, the median."""
    path = out / f"{name}.json"
    if not path.exists():
        return {}
    found = {}
    for b in json.loads(path.read_text()).get("benchmarks", []):
        if b.get("aggregate_name") not in (None, "median"):
            continue
        found[b.get("run_name", b["name"]).split("/")[0]] = b
    return found


def log(name):
    path = out / f"{name}.log"
    return path.read_text(errors="replace") if path.exists() else ""


# Lines the benchmarks print in the table's own form.
for path in sorted(out.glob("*.log")):
    for line in path.read_text(errors="replace").splitlines():
        if not line.startswith("figure |"):
            continue
        parts = [p.strip() for p in line.split("|")[1:]]
        if len(parts) == 5:
            add(parts[0], float(parts[1]), parts[2], parts[3], float(parts[4]))

pages = counters("bench_reader_pages").get("BM_PageImages", {})
if pages:
    add("page turn to a prepared neighbour", pages["prepared_turn_ms"], "ms", "cold page show", pages["cold_show_ms"])
    add("page show, cold (provider)", pages["cold_show_ms"], "ms", "decoding alone", pages["decode_alone_ms"])
    add("longest GUI stall, paging 50 pages", pages["longest_gui_step_ms"], "ms", "one frame (goal)", 16.0)
    add("peak memory, reading 320 pages", pages["peak_rss_mb"], "MB", "bound (goal)", 200.0)

layout = counters("bench_layout").get("BM_LayoutToSortRatio", {})
if layout:
    add("layout of a 500-word page", layout["layout_us"], "µs", "sorting its words", layout["sort_us"])

store = counters("bench_recordstore")
for op, label in (("Get", "record store get, 300 KB"), ("Put", "record store put, 300 KB")):
    s = store.get(f"BM_Store{op}")
    f = store.get(f"BM_File{op}")
    if s and f:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
        add(label, s["real_time"] * scale[s["time_unit"]], "µs", "plain file", f["real_time"] * scale[f["time_unit"]])

stall = counters("bench_reader_stall").get("BM_FirstOpeningGuiStall", {})
if stall:
    add("longest GUI stall, first opening (320 pages)", stall["gui_stall_max_ms"], "ms", "one frame (goal)", 16.0)

text = log("bench_book_store")
m = re.search(r"stored in (\d+) ms; libzip \+ one SQLite transaction: (\d+) ms", text)
if m:
    add("storing the 320-page book", float(m.group(1)), "ms", "libzip + one transaction", float(m.group(2)))
m = re.search(r"stall while storing: (\d+) ms", text)
if m:
    add("longest GUI stall, storing a book", float(m.group(1)), "ms", "one frame (goal)", 16.0)
m = re.search(r"library of 500 books, offline, start to first frame: (\d+) ms", text)
if m:
    add("500-book library to first frame", float(m.group(1)), "ms", "goal", 300.0)


def fmt(v):
    return f"{v:.0f}" if abs(v) >= 100 else f"{v:.2f}" if abs(v) < 10 else f"{v:.1f}"


header = ("figure", "value", "baseline", "baseline value", "ratio")
lines = [header]
for figure, value, unit, baseline, base in rows:
    ratio = f"{value / base:.2f}" if base > 0 else "-"
    lines.append((figure, f"{fmt(value)} {unit}", baseline, f"{fmt(base)} {unit}", ratio))
widths = [max(len(r[i]) for r in lines) for i in range(len(header))]
for i, r in enumerate(lines):
    print("| " + " | ".join(c.ljust(widths[j]) for j, c in enumerate(r)) + " |")
    if i == 0:
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
