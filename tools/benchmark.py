#!/usr/bin/env python3
"""Runs build/torvane_bench and writes docs/performance.md with its plot docs/performance.png.

Usage: tools/benchmark.py [--repetitions N] [--skip-build] [--filter REGEX] [--cpus LIST]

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
STEP_BULLETS = BULLETS + [4000, 8000, 16000]
PHYSICS = ["reference", "game", "gameBare", "floor", "box2d"]
FRAMES = ["perSprite", "batched"]
# Process CPU time per frame that 2000 batched bullets added before quads and culling, measured
# on this machine in one run of the frame benchmarks: the target is half of it.
EARLIER_BATCHED_CPU_MS = 9.0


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


def cpu_list(cpus):
    """The CPUs of a taskset list such as "12-14" or "1,3,5-7"."""
    result = []
    for part in cpus.split(","):
        low, _, high = part.partition("-")
        result.extend(range(int(low), int(high or low) + 1))
    return result


def run(repetitions, name_filter, cpus):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    # Repetitions of all benchmarks run in a random order, so a spell of load from elsewhere on
    # the machine falls on every benchmark alike instead of on the one that happens to run then.
    command = (["taskset", "-c", cpus] if cpus else []) + [BENCH, "--benchmark_repetitions=%d" % repetitions, "--benchmark_display_aggregates_only=true",
               "--benchmark_enable_random_interleaving=true",
               "--benchmark_out=" + path, "--benchmark_out_format=json"]
    if name_filter:
        command.append("--benchmark_filter=" + name_filter)
    env = dict(os.environ, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"))
    if cpus:
        # Mesa's software renderer starts a raster thread per CPU of the machine, not of the pinning.
        env.setdefault("LP_NUM_THREADS", str(len(cpu_list(cpus))))
    subprocess.run(command, check=True, env=env, cwd=os.path.join(ROOT, "build"))
    with open(path) as data:
        report = json.load(data)
    os.unlink(path)
    return report


def medians(report):
    """{plain benchmark name: (median wall-clock time in ms, median counters)}, in run order; the
    counters include "cpu", the median CPU time in ms (of the whole process for the frames)."""
    runs = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        if entry.get("error_occurred"):
            print("benchmark.py: %s: %s" % (entry["run_name"], entry.get("error_message", "failed")), file=sys.stderr)
            continue
        name = entry["run_name"]
        for suffix in ("/process_time", "/real_time", "/manual_time", "/iterations:3", "/iterations:1800"):
            name = name.replace(suffix, "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
        runs.setdefault(name, []).append(entry | {"real_time": entry["real_time"] * scale,
                                                  "cpu": entry["cpu_time"] * scale})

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
        keys = ("cpu", "matches", "contacts", "bytes", "allocsPerFrame", "allocsGame", "allocsOthers", "allocsMin", "allocsMax")
        counters = {key: median([e[key] for e in entries]) for key in keys if key in entries[0]}
        result[name] = (median([e["real_time"] for e in entries]), counters)
    return result


def figure(results, name):
    return results.get(name, (float("nan"), {}))[0]


def cpu(results, name):
    return results.get(name, (0, {"cpu": float("nan")}))[1].get("cpu", float("nan"))


def plot(results, png):
    physics = [("reference", "reference (all pairs)"), ("game", "game (pool of 2000)"),
               ("gameBare", "game, no pool"), ("floor", "floor (flat arrays)"), ("box2d", "Box2D 2.4")]
    frames = [("perSprite", "per sprite"), ("batched", "batched")]
    with tempfile.TemporaryDirectory() as scratch:
        def curve(name, title, counts, value):
            points = [(n, value("%s/%d" % (name, n))) for n in counts]
            points = [(max(n, 1), v) for n, v in points if v == v]
            if not points:
                return None
            path = os.path.join(scratch, name.replace("/", "_") + title.replace(" ", "_") + ".txt")
            with open(path, "w") as out:
                out.writelines("%d %.6g\n" % point for point in points)
            return "'%s' using 1:2 with linespoints title '%s'" % (path, title)

        def panel(curves):
            curves = [c for c in curves if c]
            return "plot " + ", ".join(curves) if curves else "plot [1:2000] 1 notitle lc rgb 'white'"

        wall = lambda name: figure(results, name)
        frame_curves = [curve("BM_Frame/" + n, t + ", process CPU", BULLETS, lambda name: cpu(results, name))
                        for n, t in frames]
        frame_curves += [curve("BM_Frame/" + n, t + ", wall", BULLETS, wall) for n, t in frames]
        script = """
set terminal pngcairo size 1400,560 font ",11"
set output '%s'
set multiplot layout 1,2
set grid
set key top left
set title 'Physics step (0 bullets drawn at 1)'
set xlabel 'live bullets (log scale)'
set ylabel 'ms per step (log scale)'
set logscale xy
%s
unset logscale xy
set title 'Whole match frame, 1920 x 1080 under Xvfb'
set xlabel 'live bullets'
set ylabel 'ms per frame'
set yrange [0:*]
%s
unset multiplot
""" % (png, panel(curve("BM_PhysicsStep/" + n, t, STEP_BULLETS, wall) for n, t in physics), panel(frame_curves))
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def targets(results):
    def ratio(a, b):
        return figure(results, "BM_PhysicsStep/" + a) / figure(results, "BM_PhysicsStep/" + b)

    def added_cpu(mode):
        return cpu(results, "BM_Frame/%s/2000" % mode) - cpu(results, "BM_Frame/%s/0" % mode)

    in_place = lambda place: figure(results, "BM_StepInPlace/" + place) * 1e3
    micro = lambda name: figure(results, name) * 1e3
    replay_kib = results.get("BM_ReplayFileOfThreeMinutes", (0, {}))[1].get("bytes", float("nan")) / 1024
    rows = [
        ("game/0 / gameBare/0 (the pool's cost)", "%.3g" % ratio("game/0", "gameBare/0"),
         ratio("game/0", "gameBare/0"), 1.5),
        ("game/2000 / floor/2000", "%.3g" % ratio("game/2000", "floor/2000"), ratio("game/2000", "floor/2000"), 2.5),
        ("game/16000 / game/2000 (linear)", "%.3g" % ratio("game/16000", "game/2000"),
         ratio("game/16000", "game/2000"), 8.5),
        ("game/2000 / reference/2000", "%.3g" % ratio("game/2000", "reference/2000"),
         ratio("game/2000", "reference/2000"), 0.005),
        ("game/2000 / box2d/2000", "%.3g" % ratio("game/2000", "box2d/2000"), ratio("game/2000", "box2d/2000"), 0.02),
        ("process CPU per frame, batched/2000 minus batched/0, against half of perSprite/2000 minus perSprite/0",
         "%.2f ms (half of per sprite: %.2f ms)" % (added_cpu("batched"), added_cpu("perSprite") / 2),
         added_cpu("batched") / (added_cpu("perSprite") / 2), 1.0),
        ("the same against half of the %.0f ms batched took before" % EARLIER_BATCHED_CPU_MS,
         "%.2f ms" % added_cpu("batched"), added_cpu("batched") / (EARLIER_BATCHED_CPU_MS / 2), 1.0),
        ("step timed in place, main menu", "%.3g µs" % in_place("mainMenu"), in_place("mainMenu") / 10, 1.0),
        ("step timed in place, a match on the shipped arena", "%.3g µs" % in_place("match"),
         in_place("match") / 20, 1.0),
        ("save the whole simulation state (4 players, 2000 live bullets)", "%.3g µs" % micro("BM_MatchSave/2000"),
         micro("BM_MatchSave/2000") / 50, 1.0),
        ("restore it, then 8 steps", "%.3g µs" % micro("BM_MatchRestoreAndEightSteps/2000"),
         micro("BM_MatchRestoreAndEightSteps/2000") / 1000, 1.0),
        ("state hash", "%.3g µs" % micro("BM_MatchHash/2000"), micro("BM_MatchHash/2000") / 20, 1.0),
        ("replay file of a 3-minute 4-player match", "%.1f KiB" % replay_kib, replay_kib / 64, 1.0),
    ]
    limits = ["1.5", "2.5", "8.5", "0.005", "0.02", "1 (half)", "1 (half)", "10 µs", "20 µs", "50 µs", "1 ms",
              "20 µs", "64 KiB"]
    lines = ["| target | measured | at most | met |", "|---|---|---|---|"]
    for (name, shown, value, limit), limit_text in zip(rows, limits):
        lines.append("| %s | %s | %s | %s |" % (name, shown, limit_text, "yes" if value <= limit else "**no**"))
    return "\n".join(lines)


def table(results):
    lines = ["| benchmark | wall | CPU | contacts per step | malloc-family calls per frame: all (game's own + others), fewest, most |",
             "|---|---:|---:|---:|---:|"]
    for name, (value, counters) in results.items():
        if name.startswith(("BM_PhysicsStep", "BM_StepInPlace", "BM_Match")):
            unit, scale = "µs", 1e3
        else:
            unit, scale = "ms", 1.0
        contacts = "%.2f" % counters["contacts"] if "contacts" in counters else ""
        allocations = ("%.1f (%.1f + %.1f), %d, %d" % (counters["allocsPerFrame"], counters["allocsGame"],
                                                      counters["allocsOthers"], counters["allocsMin"],
                                                      counters["allocsMax"]) if "allocsMax" in counters else "")
        # The in-place figures are the step alone, timed by hand, and start-up is a child process:
        # neither has a CPU time of its own to show.
        cpu_shown = "" if name.startswith(("BM_StepInPlace", "BM_StartUp")) else "%.4g %s" % (counters["cpu"] * scale, unit)
        lines.append("| `%s` | %.4g %s | %s | %s | %s |" % (name, value * scale, unit, cpu_shown, contacts, allocations))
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

Written by `tools/benchmark.py` on {date} ({machine}; {pinning}; load average {load} when the run
began, {load_end} when it ended). Medians of {repetitions} runs of `build/torvane_bench`. Times are
wall-clock; the frames' CPU column is the CPU time of the whole process, the software renderer's
threads included. The targets are ratios within this one run, so other work on the machine moves
the absolute figures more than the targets. Run it again with:

    tools/benchmark.py --cpus 12-14

![Physics step against live bullets, and frame time in both drawing modes](performance.png)

## Targets

{targets}

## Medians

{table}

## What is measured

- The physics scene: N bullets of radius 8 under their flight force over the 1920 x 1080
  arena, four players of radius 32, 50 blockers; two players pushed into each other and two
  into blockers, so every step has player-player and player-blocker contacts (the contacts
  column), and no bullet ever reaches a player. Bullets that fly off one side come back on the
  other.
- `BM_PhysicsStep/game/N`: the game's `step` on the scene as the game holds it, built by the
  game's own factory: the pool of 2000 bullets registered first (grown to N for N above 2000,
  for the benchmark only), N of them live and the rest parked and inactive, then the players
  and blockers. `gameBare/N`: the same step on only the N live bullets, the players and the
  blockers, with no pool.
- `reference/N`: one step with the detection walk over every pair of bodies of the `game`
  scene, with the same contact rules, the shapes told apart by their tags (no cast in the pair
  loop); the physics tests hold the game's step against this walk.
- `floor/N`: the same scene in flat arrays owned by the benchmark, with the same tests of the
  players against each other, the blockers and every bullet, the same resolution and the same
  integration, and nothing else (no objects, no reactions, no log): the page's limit.
- `box2d/N`: a Box2D 2.4 world of the same scene (bullets as dynamic bodies with sensor
  fixtures that meet only players, static boxes, four dynamic circles, no gravity, no sleeping,
  steps of 1/60 s with 8 velocity and 3 position iterations).
- `BM_Frame/perSprite/N` and `BM_Frame/batched/N`: one whole match frame of the real game
  (window events, scripted input, physics, component updates, state update, drawing into a
  1920 x 1080 window under Xvfb's software renderer, display) with N live bullets of the
  game's pool. The spawners are switched off and bullets that fly off are fired again, so N
  stays put; four players walk into each other and into the bottom wall. Batched, the
  sprites sharing a texture go out as one array of two triangles a sprite, in drawing order, and
  a sprite wholly off the view is not sent at all; the array is split where sprites come to or
  leave the view's edge, because Mesa's software renderer takes a whole draw down its slow
  clipping path as soon as one vertex lies outside the view. Per sprite, SFML draws each sprite
  on its own. Every malloc-family call on the main thread (malloc, calloc, realloc, the aligned
  forms and operator new) is counted, and put down to the game's own code (the game with its
  widget module, SFML) or to others (the GL driver, X11, the C and C++
  libraries called from there) by the code that made the call.
- `BM_StepInPlace/mainMenu` and `BM_StepInPlace/match`: the fixed step of the simulation
  (physics, the active objects' components, the current state) timed in place in 1800 of the
  game's own frames at a steady sixtieth of a second, one step each: on the main menu, and
  over matches on the shipped arena with the spawners firing at four players who stand still
  until the last is hit, when the next match starts ({matches:.0f} matches in the median run).
- `BM_StartUp`: a fresh process from nothing to the main menu's first frame.
- `BM_MatchSave/2000`, `BM_MatchHash/2000`, `BM_MatchRestoreAndEightSteps/2000`: the match's
  whole state as a rollback session uses it, on the game's own objects built by its factory (four
  players pushing about, the blockers, the pool of 2000 bullets all live): saved into a buffer,
  hashed, and restored followed by eight steps.
- `BM_ReplayFileOfThreeMinutes`: the replay file of a scripted three-minute match of four
  keyboard players, each changing keys about four times a second; the figure is its size, the
  time that of writing it.

## Between the game and the floor

The world keeps a list of its active bodies, changed as objects are switched on and off, so
the parked part of the pool costs nothing per step: game/0 is {pool_cost:.2f} times gameBare/0.
Per live bullet the game's step costs about {per_bullet:.1f} ns (game/2000 less game/0, over
2000) where the floor costs {floor_per_bullet:.1f} ns. A bullet near no player is screened
against four players at once and integrated on the spot: counted with callgrind on 2026-12-21
(`--toggle-collect='PhysicsWorld::step*'`, game/2000 less game/0), that takes 155 instructions
a bullet, where the floor's loop takes 77 (counted before the state moved into the arena). What
stays is memory. A bullet's position, turn, velocity, forces and collider place now lie side by
side in the registry's state arena, about a hundred bytes a bullet in the order the bullets were
built, but the step still reaches them through the game object, the rigid body and the collider,
each a heap block of its own. At 16000 bullets these outgrow the caches, which is why
game/16000 is {linear:.1f} times game/2000 while the floor's arrays stay nearly linear
({floor_linear:.1f}).

The frame's drawing is Xvfb's software renderer (Mesa's llvmpipe), whose cost is per vertex
and per pixel; the two full-screen tile layers, the clear and the copy to the screen cost the
same at any bullet count. Profiled on 2026-12-21 (perf, pinned, 0 against 2000 batched
bullets), most of what 2000 bullets add is on llvmpipe's raster threads: its shaders and its
rasteriser, which already take their fast path for rectangles for unturned batched sprites.
Drawn at a sixteenth of their size, the same bullets cost 57 % less, so most of the cost goes
with the pixels covered: llvmpipe shades blocks of 4 x 4 pixels, and a 16 x 16 bullet at a
fractional position touches 25 of them. With every pixel kept as the per-sprite drawing has it,
that part stays. Drawn as quads of four vertices, the batched bullets cost more, not less (about
14 ms of process CPU per frame against 11 ms as triangles, measured by hand on 2026-12-21,
unpinned), since
the renderer splits every quad into triangles again on each draw; quads would also change pixels
of turned sprites, whose other diagonal rounds differently. Point sprites become ordinary
triangles in llvmpipe, off its fast path, and cannot be turned.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--skip-build", action="store_true")
    parser.add_argument("--filter", default="")
    parser.add_argument("--cpus", default="", help="run the benchmarks pinned to these CPUs (taskset -c)")
    options = parser.parse_args()
    if not options.skip_build:
        subprocess.run([os.path.join(ROOT, "tools", "build.sh")], check=True)
    server = start_xvfb()
    try:
        load = "%.1f" % os.getloadavg()[0]
        results = medians(run(options.repetitions, options.filter, options.cpus))
        load_end = "%.1f" % os.getloadavg()[0]
    finally:
        if server:
            server.kill()
    os.makedirs(DOCS, exist_ok=True)
    plot(results, os.path.join(DOCS, "performance.png"))
    def per_bullet(name):
        return (figure(results, name + "/2000") - figure(results, name + "/0")) / 2000 * 1e6

    page = PAGE.format(date=datetime.date.today().isoformat(), machine=machine(), load=load, load_end=load_end,
                       pinning=("pinned to CPUs %s, the software renderer with %s raster threads"
                                % (options.cpus, os.environ.get("LP_NUM_THREADS", len(cpu_list(options.cpus))))
                                if options.cpus else "not pinned"),
                       repetitions=options.repetitions, targets=targets(results), table=table(results),
                       matches=results.get("BM_StepInPlace/match", (0, {}))[1].get("matches", float("nan")),
                       pool_cost=figure(results, "BM_PhysicsStep/game/0") / figure(results, "BM_PhysicsStep/gameBare/0"),
                       per_bullet=per_bullet("BM_PhysicsStep/game"), floor_per_bullet=per_bullet("BM_PhysicsStep/floor"),
                       linear=figure(results, "BM_PhysicsStep/game/16000") / figure(results, "BM_PhysicsStep/game/2000"),
                       floor_linear=figure(results, "BM_PhysicsStep/floor/16000") / figure(results, "BM_PhysicsStep/floor/2000"))
    with open(os.path.join(DOCS, "performance.md"), "w") as out:
        out.write(page)
    print("wrote docs/performance.md and docs/performance.png")


if __name__ == "__main__":
    main()
