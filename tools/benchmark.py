#!/usr/bin/env python3
"""Runs build/torvane_bench and writes docs/performance.md with its plot docs/performance.png.

Usage: tools/benchmark.py [--repetitions N] [--skip-build] [--filter REGEX]

Builds first (tools/build.sh), starts a private Xvfb at 1920x1080x24 when there is no display,
runs every benchmark N times (default 9) in a random order and reports the medians. The targets are ratios within
this one run, so they hold or fail on any machine; the absolute figures are this machine's.
Needs gnuplot (Debian gnuplot-nox) for the plot.
"""
import argparse
import datetime
import json
import os
import platform
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "build", "torvane_bench")
DOCS = os.path.join(ROOT, "docs")
BULLETS = [0, 250, 500, 1000, 2000]
PHYSICS = ["reference", "game", "box2d"]
FRAMES = ["perSprite", "batched"]


def start_xvfb():
    """A private X server when none is given; returns the process or None."""
    if os.environ.get("DISPLAY"):
        return None
    for number in range(90, 141):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                                   "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = ":%d" % number
        deadline = time.time() + 10
        while time.time() < deadline:
            if subprocess.call(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0:
                return server
            time.sleep(0.1)
        server.kill()
        break
    sys.exit("benchmark.py: could not start Xvfb")


def run(repetitions, name_filter):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    # Repetitions of all benchmarks run in a random order, so a spell of load from elsewhere on
    # the machine falls on every benchmark alike instead of on the one that happens to run then.
    command = [BENCH, "--benchmark_repetitions=%d" % repetitions, "--benchmark_display_aggregates_only=true",
               "--benchmark_enable_random_interleaving=true",
               "--benchmark_out=" + path, "--benchmark_out_format=json"]
    if name_filter:
        command.append("--benchmark_filter=" + name_filter)
    env = dict(os.environ, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"))
    subprocess.run(command, check=True, env=env, cwd=os.path.join(ROOT, "build"))
    with open(path) as data:
        report = json.load(data)
    os.unlink(path)
    return report


def medians(report):
    """{plain benchmark name: (median wall-clock time in ms, median counters)}, in run order."""
    runs = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        name = entry["run_name"]
        for suffix in ("/real_time", "/manual_time", "/iterations:3"):
            name = name.replace(suffix, "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
        runs.setdefault(name, []).append(entry | {"real_time": entry["real_time"] * scale})

    def median(values):
        values = sorted(values)
        middle = len(values) // 2
        return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2

    def order(name):
        """Physics variants, then the frames, then start-up; each by bullet count."""
        parts = name.split("/")
        families = ["BM_PhysicsStep/" + p for p in PHYSICS] + ["BM_Frame/" + f for f in FRAMES]
        family = "/".join(parts[:2])
        if family in families and len(parts) > 2 and parts[2].isdigit():
            return (families.index(family), int(parts[2]))
        return (len(families), 0)

    result = {}
    for name, entries in sorted(runs.items(), key=lambda item: order(item[0])):
        counters = {key: median([e[key] for e in entries]) for key in ("contacts", "allocsPerFrame", "allocsMin", "allocsMax") if key in entries[0]}
        result[name] = (median([e["real_time"] for e in entries]), counters)
    return result


def figure(results, name):
    return results.get(name, (float("nan"), {}))[0]


def plot(results, png):
    physics = [("reference", "reference (all pairs)"), ("game", "game"), ("box2d", "Box2D 2.4")]
    frames = [("perSprite", "per sprite"), ("batched", "batched")]
    with tempfile.TemporaryDirectory() as scratch:
        def curve(name, title):
            points = [(n, figure(results, "%s/%d" % (name, n))) for n in BULLETS]
            points = [(n, value) for n, value in points if value == value]
            if not points:
                return None
            path = os.path.join(scratch, name.replace("/", "_") + ".txt")
            with open(path, "w") as out:
                out.writelines("%d %.6g\n" % point for point in points)
            return "'%s' using 1:2 with linespoints title '%s'" % (path, title)

        def panel(curves):
            curves = [c for c in curves if c]
            return "plot " + ", ".join(curves) if curves else "plot [0:2000] 1 notitle lc rgb 'white'"

        script = """
set terminal pngcairo size 1400,560 font ",11"
set output '%s'
set multiplot layout 1,2
set grid
set key top left
set xlabel 'live bullets'
set title 'Physics step'
set ylabel 'ms per step (log scale)'
set logscale y
%s
unset logscale y
set title 'Whole match frame, 1920 x 1080 under Xvfb'
set ylabel 'ms per frame'
set yrange [0:*]
%s
unset multiplot
""" % (png, panel(curve("BM_PhysicsStep/" + n, t) for n, t in physics),
       panel(curve("BM_Frame/" + n, t) for n, t in frames))
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def targets(results):
    def ratio(a, b):
        return figure(results, a) / figure(results, b)

    allocations = [results.get("BM_Frame/batched/%d" % n, (0, {}))[1] for n in (0, 2000)]
    rows = [
        ("game/2000 / reference/2000", ratio("BM_PhysicsStep/game/2000", "BM_PhysicsStep/reference/2000"), 1 / 100),
        ("game/2000 / box2d/2000", ratio("BM_PhysicsStep/game/2000", "BM_PhysicsStep/box2d/2000"), 1 / 20),
        ("game/2000 / game/250", ratio("BM_PhysicsStep/game/2000", "BM_PhysicsStep/game/250"), 3.0),
        ("batched/2000 / batched/0", ratio("BM_Frame/batched/2000", "BM_Frame/batched/0"), 1.25),
        ("batched/2000 / perSprite/2000", ratio("BM_Frame/batched/2000", "BM_Frame/perSprite/2000"), 0.8),
    ]
    lines = ["| target | measured | at most | met |", "|---|---|---|---|"]
    for name, value, limit in rows:
        lines.append("| %s | %.4g | %.4g | %s |" % (name, value, limit, "yes" if value <= limit else "**no**"))
    if all("allocsMax" in a for a in allocations):
        # A steady frame is the fewest; a few frames add one-off allocations (a score label
        # drawing a digit it never drew before), which the means show.
        spans = ["%.2f (%d to %d)" % (a["allocsPerFrame"], a["allocsMin"], a["allocsMax"]) for a in allocations]
        same = (allocations[0]["allocsMin"] == allocations[1]["allocsMin"]
                and round(allocations[0]["allocsPerFrame"], 1) == round(allocations[1]["allocsPerFrame"], 1))
        lines.append("| allocations per frame, batched/0 and batched/2000: mean (fewest to most) | %s and %s "
                     "| the same | %s |" % (spans[0], spans[1], "yes" if same else "**no**"))
    return "\n".join(lines)


def table(results):
    lines = ["| benchmark | median | contacts per step | allocations per frame (mean, fewest, most) |",
             "|---|---:|---:|---:|"]
    for name, (value, counters) in results.items():
        unit, shown = ("µs", value * 1e3) if name.startswith("BM_PhysicsStep") else ("ms", value)
        contacts = "%.2f" % counters["contacts"] if "contacts" in counters else ""
        allocations = ("%.2f, %d, %d" % (counters["allocsPerFrame"], counters["allocsMin"], counters["allocsMax"])
                       if "allocsMax" in counters else "")
        lines.append("| `%s` | %.4g %s | %s | %s |" % (name, shown, unit, contacts, allocations))
    return "\n".join(lines)


def machine():
    model = platform.processor()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, Linux %s" % (model, os.cpu_count() or 0, platform.release())


PAGE = """# Performance

Written by `tools/benchmark.py` on {date} ({machine}; load average {load} when the run
began, {load_end} when it ended). Medians of {repetitions} runs of `build/torvane_bench`; times are wall-clock.
The targets are ratios within this one run. Run it again with:

    tools/benchmark.py

![Physics step against live bullets, and frame time in both drawing modes](performance.png)

## Targets

{targets}

## Medians

{table}

## What is measured

- `BM_PhysicsStep/reference/N`: one step with the detection walk over every pair of bodies,
  the walk the physics tests hold the game's step against. `game/N`: the game's `step`.
  `box2d/N`: a Box2D 2.4 world of the same scene (bullets as dynamic bodies with sensor
  fixtures that meet only players, static boxes, four dynamic circles, no gravity, no sleeping,
  steps of 1/60 s with 8 velocity and 3 position iterations). The scene: N bullets of radius 8
  under their flight force over the 1920 x 1080 arena, four players of radius 32, 50 blockers;
  two players pushed into each other and two into blockers, so every step has player-player
  and player-blocker contacts (the contacts column), and no bullet ever reaches a player.
- `BM_Frame/perSprite/N` and `BM_Frame/batched/N`: one whole match frame of the real game
  (window events, scripted input, physics, component updates, state update, drawing into a
  1920 x 1080 window under Xvfb's software renderer, display) with N live bullets. The
  spawners are switched off and bullets that fly off are fired again, so N stays put; four
  players walk into each other and into the bottom wall. Allocations are counted with a
  replaced `operator new` on the main thread.
- `BM_StartUp`: a fresh process from nothing to the main menu's first frame.

## Between the game and the floor

A flat structure-of-arrays loop doing only the necessary circle tests and integrations needs
about 6 ns per bullet and step. The game's step spends about {per_bullet:.0f} ns per bullet:
each bullet's active flag, shape, body and position live in four heap objects (the game
object, the rigid body with its force list, the collider), about ten cache lines per bullet
and step, read and written through the objects' own interfaces (the owner moves through
`sf::Transformable`, out of line in SFML, the collider through a virtual call). The gathering
pass asks for those objects a few bodies ahead, which hides part of the wait, not the work.
Reaching the floor means the world owning each body's position, velocity, force sum, radius
and flags in arrays of its own, with the objects reading them from there. The detection
itself is already near the floor: one pass copies each active body's shape into a compact
array, screens it against the active players there, and integrates a body that no player is
near on the spot; only pairs that may touch are tested in full, in the order of the walk over
every pair. The fixed part of a step, about {fixed:.1f} µs, is the players' and blockers'
tests and the contacts: each writes its log line into one kept buffer (the class name is
worked out once per class, the local time once per second) and makes its record.
Because that fixed part is now small, the ratio game/2000 / game/250 measures the per-bullet
cost almost alone: it is met only below about {fixed_share:.1f} ns per bullet.

A frame's drawing is Xvfb's software renderer (Mesa's llvmpipe): the two full-screen tile
layers, the clear and the copy to the screen cost the same at any bullet count. The batched
frame draws each tile layer as one static array and all bullets as one more, and draws a
layer whose tiles are opaque throughout (the background) without blending, which gives the
same pixels; the per-sprite frame draws every sprite on its own. What stays is the renderer's
cost per triangle. Measured by hand with the frame benchmark on 2026-12-21: leaving the 2000
bullets out of the drawing (but not out of the match) brings batched/2000 down to batched/0,
so the game's own per-bullet work (physics, updates, the batch) is about 0.2 ms of a frame;
drawing them as one array adds about 1.7 ms on the main thread in Mesa's vertex and set-up
path and as much again in its raster threads, about 0.3 µs per triangle; and shrinking every
bullet to one pixel saves only a third of that. So batched/2000 / batched/0 would need the
renderer to take about 0.15 µs per triangle, and the per-sprite frame differs from the batched
one by the draw calls alone. Frame times move by several milliseconds with the machine's load;
the repetitions run in a random order so that load falls on every benchmark alike.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--skip-build", action="store_true")
    parser.add_argument("--filter", default="")
    options = parser.parse_args()
    if not options.skip_build:
        subprocess.run([os.path.join(ROOT, "tools", "build.sh")], check=True)
    server = start_xvfb()
    try:
        load = "%.1f" % os.getloadavg()[0]
        results = medians(run(options.repetitions, options.filter))
        load_end = "%.1f" % os.getloadavg()[0]
    finally:
        if server:
            server.kill()
    os.makedirs(DOCS, exist_ok=True)
    plot(results, os.path.join(DOCS, "performance.png"))
    fixed = figure(results, "BM_PhysicsStep/game/0") * 1e3
    per_bullet = (figure(results, "BM_PhysicsStep/game/2000") * 1e3 - fixed) / 2000 * 1e3
    page = PAGE.format(date=datetime.date.today().isoformat(), machine=machine(), load=load,
                       repetitions=options.repetitions, targets=targets(results), table=table(results),
                       per_bullet=per_bullet, fixed=fixed, fixed_share=fixed * 2 / 1250 * 1e3, load_end=load_end)
    with open(os.path.join(DOCS, "performance.md"), "w") as out:
        out.write(page)
    print("wrote docs/performance.md and docs/performance.png")


if __name__ == "__main__":
    main()
