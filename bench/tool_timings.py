"""How fast the tools are and how light the viewer is, each row a ratio to a
command measured beside it in the same run, so that the machine's speed
cancels out.

    python3 bench/tool_timings.py BUILD [--levels 200] [--jobs 8] [--runs 5]

BUILD is a native build folder (brevane-tool, brevane, the preloaded
first-present library and the bare window program). ImageMagick's convert and
optipng come from scripts/bench-deps.sh, classic SDL from scripts/classic-sdl.sh
and Xvfb from scripts/deps.sh; `make bench-tools` runs it all.
"""

import argparse
import os
import random
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "py"))

CONVERT = "/usr/bin/convert"  # ImageMagick's own, whatever else is first on PATH
OPTIPNG = "/usr/bin/optipng"


def run(args, **kwargs):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kwargs)


def wall(args, runs, **kwargs):
    """The median wall time of args over runs runs, in seconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        run(args, **kwargs)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def wall_and_cpu(args, **kwargs):
    """Wall time and the child's CPU time (user and system) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    run(args, **kwargs)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return elapsed, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, value, compared, ratio, goal, digits=2):
        self.rows.append((what, value, compared, "%.*f" % (digits, ratio), goal))
        print("%-44s %-26s %-34s %6.*f  %s" % (what, value, compared, digits, ratio, goal), flush=True)


def gallery_rows(table, tool, work, levels, jobs, runs):
    data = os.path.join(work, "gallery-set")
    run([tool, "sample", data, "--levels", str(levels)])
    names = sorted(os.listdir(os.path.join(data, "levels")))
    out = os.path.join(work, "gallery")

    def gallery(cpus):
        shutil.rmtree(out, ignore_errors=True)
        run(["taskset", "-c", cpus, tool, "gallery", "--data", data, "-o", out], stderr=subprocess.DEVNULL)

    def renders(cpus, processes):
        """processes render loops side by side over all the levels."""
        shares = [names[k::processes] for k in range(processes)]
        script = " ".join(
            "(for n in %s; do %s render --data %s --level %s/levels/$n -o %s/r-%d.png; done) &"
            % (" ".join(share), tool, data, data, work, k) for k, share in enumerate(shares))
        run(["taskset", "-c", cpus, "sh", "-c", script + " wait"], stderr=subprocess.DEVNULL)

    cpus = "0-%d" % (jobs - 1)
    timings = {}
    for name, action in [("gallery", lambda: gallery(cpus)), ("renders", lambda: renders(cpus, jobs)),
                         ("gallery1", lambda: gallery("0")), ("renders1", lambda: renders("0", 1))]:
        samples = []
        for _ in range(max(1, runs // 2)):
            start = time.perf_counter()
            action()
            samples.append(time.perf_counter() - start)
        timings[name] = statistics.median(samples)
    table.add("gallery of %d levels on %d cores" % (levels, jobs), "%.2f s" % timings["gallery"],
              "%d render loops side by side: %.2f s" % (jobs, timings["renders"]),
              timings["gallery"] / timings["renders"], "at most 1.2")
    table.add("gallery of %d levels on 1 core" % levels, "%.2f s" % timings["gallery1"],
              "a loop of render: %.2f s" % timings["renders1"], timings["gallery1"] / timings["renders1"],
              "at most 1.0")

    # The gallery's pictures, maps and thumbnails, against optipng -o2 of each.
    optimised = os.path.join(work, "gallery-optimised")
    os.makedirs(optimised, exist_ok=True)
    # Wherever the gallery puts them (a folder of pictures beside its page).
    pictures = sorted(os.path.join(folder, name) for folder, _, names in os.walk(out)
                      for name in names if name.endswith(".png"))
    targets = [os.path.join(optimised, "%04d.png" % n) for n in range(len(pictures))]
    commands = [[OPTIPNG, "-quiet", "-o2", "-out", target, picture] for picture, target in zip(pictures, targets)]
    for first in range(0, len(commands), jobs):
        running = [subprocess.Popen(command) for command in commands[first:first + jobs]]
        for process in running:
            process.wait()
    ratios = [(os.path.getsize(p) / os.path.getsize(t), p, t) for p, t in zip(pictures, targets)]
    ratio, picture, target = max(ratios)
    table.add("gallery PNG size against optipng -o2", "%s: %d B against %d B" % (
        os.path.relpath(picture, out), os.path.getsize(picture), os.path.getsize(target)),
        "the largest of %d maps and thumbnails" % len(pictures), ratio, "at most 1.0", digits=3)


LEVEL_BYTES = 191987
RECORDS_AT = 81987


def level_file(heights, records):
    """A level file: 128 x 128 heights, then records (model, kind, owner, x, z)."""
    data = bytearray(LEVEL_BYTES)
    for i, height in enumerate(heights):
        struct.pack_into("<H", data, 2 * i, height)
    for k, (model, kind, owner, x, z) in enumerate(records):
        struct.pack_into("<bBBxBxB", data, RECORDS_AT + 55 * k, model, kind, owner, x, z)
    return bytes(data)


def hard_levels():
    """Maps that are hard on a PNG encoder in their own ways: every cell a
    random shade (the worst case), smooth ramps, and 2000 units on water."""
    rng = random.Random(5)
    return {
        "noise": level_file([rng.randrange(1100) for _ in range(128 * 128)],
                            [(0, 1, rng.randrange(6), rng.randrange(256), rng.randrange(256)) for _ in range(2000)]),
        "ramps": level_file([(x * 9 + y * 7) % 1100 for y in range(128) for x in range(128)], []),
        "units": level_file([0] * (128 * 128), [(0, 1, k % 6, k * 37 % 256, k * 91 % 256) for k in range(2000)]),
    }


def png_rows(table, tool, work, runs):
    largest = 0.0
    worst = ""
    optipng_ratio = 0.0
    optipng_worst = ""
    cases = [("seed %d" % seed, ["--seed", str(seed)]) for seed in (1, 2, 3, 4, 5, 6, 7)] + [("no level", None)]
    cases += [(name, level) for name, level in hard_levels().items()]
    for name, seed in cases:
        data = os.path.join(work, "png-" + name.replace(" ", "-"))
        os.makedirs(data, exist_ok=True)
        if isinstance(seed, bytes):
            run([tool, "sample", data])
            with open(os.path.join(data, "levels", "levl2131.dat"), "wb") as f:
                f.write(seed)
        elif seed is not None:
            run([tool, "sample", data, *seed])
        ours = os.path.join(work, "ours.png")
        subprocess.run([tool, "render", "--data", data, "-o", ours], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        raw = os.path.join(work, "map-%s.rgb" % name.replace(" ", "-"))
        run([CONVERT, ours, "-depth", "8", "rgb:" + raw])
        theirs = os.path.join(work, "theirs.png")
        run([CONVERT, "-size", "768x768", "-depth", "8", "rgb:" + raw, theirs])
        optimised = os.path.join(work, "optimised.png")
        shutil.copy(ours, optimised)
        run([OPTIPNG, "-quiet", "-o2", optimised])
        ratio = os.path.getsize(ours) / os.path.getsize(theirs)
        if os.path.getsize(ours) / os.path.getsize(optimised) >= optipng_ratio:
            optipng_ratio = os.path.getsize(ours) / os.path.getsize(optimised)
            optipng_worst = "%s: %d B against %d B" % (name, os.path.getsize(ours), os.path.getsize(optimised))
        if ratio > largest:
            largest, worst = ratio, "%s: %d B against %d B" % (name, os.path.getsize(ours), os.path.getsize(theirs))
    table.add("render PNG size, the largest of %d maps" % len(cases), worst, "ImageMagick from the same pixels",
              largest, "at most 1.0", digits=3)
    table.add("render PNG size against optipng -o2", optipng_worst, "optipng -o2 of our file", optipng_ratio,
              "at most 1.0", digits=3)

    data = os.path.join(work, "png-seed-1")
    ours = wall([tool, "render", "--data", data, "-o", os.path.join(work, "t.png")], runs)
    theirs = wall([CONVERT, "-size", "768x768", "-depth", "8", "rgb:" + os.path.join(work, "map-seed-1.rgb"),
                   os.path.join(work, "t-im.png")], runs)
    table.add("render: load, draw, PNG, write", "%.0f ms" % (ours * 1000),
              "ImageMagick encoding raw pixels: %.0f ms" % (theirs * 1000), ours / theirs, "at most 0.5")


def sprites_row(table, tool, work, runs):
    """600 small sprites to a folder on the disk the build is on (not a tmpfs)."""
    picture_folder = os.path.join(work, "small-sprites")
    os.makedirs(picture_folder, exist_ok=True)
    source = os.path.join(work, "small-source")
    run([tool, "sample", source])
    run([tool, "sprites", os.path.join(source, "data", "hspr0-0.dat"), "--palette",
         os.path.join(source, "data", "pal0-c.dat"), "-o", picture_folder])
    pictures = sorted(name for name in os.listdir(picture_folder) if name.endswith(".png"))
    first = "0000.png"
    os.rename(os.path.join(picture_folder, pictures[0]), os.path.join(picture_folder, first))
    for name in pictures[1:]:
        os.remove(os.path.join(picture_folder, name))
    for n in range(1, 600):
        shutil.copy(os.path.join(picture_folder, first), os.path.join(picture_folder, "%04d.png" % n))
    bank = os.path.join(work, "small.dat")
    run([tool, "pack-sprites", picture_folder, "--palette", os.path.join(source, "data", "pal0-c.dat"), "-o", bank])
    out = os.path.join(work, "small-out")
    samples = []
    for _ in range(runs):
        shutil.rmtree(out, ignore_errors=True)
        elapsed, cpu = wall_and_cpu([tool, "sprites", bank, "--palette", os.path.join(source, "data", "pal0-c.dat"),
                                     "-o", out])
        samples.append((elapsed / max(cpu, 1e-3), elapsed, cpu))
    ratio, elapsed, cpu = sorted(samples)[len(samples) // 2]  # the run of the median ratio
    table.add("sprites of 600 small sprites", "wall %.0f ms" % (elapsed * 1000), "its CPU time: %.0f ms" % (cpu * 1000),
              ratio, "at most 1.5")


def first_present(program, env, work, runs):
    """Median time from start to the first presented frame, and the resident memory then."""
    record = os.path.join(work, "first-present")
    times, memory = [], []
    for _ in range(runs):
        if os.path.exists(record):
            os.remove(record)
        start = time.time()
        subprocess.run([program], env=env, cwd=os.path.join(work, "viewer-set"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        with open(record) as f:
            stamp, kilobytes = f.read().split()
        times.append(float(stamp) - start)
        memory.append(int(kilobytes))
    return statistics.median(times), statistics.median(memory)


def viewer_rows(table, build, tool, work, runs):
    from xsession import XServer  # Xvfb, as the window tests use it

    run([tool, "sample", os.path.join(work, "viewer-set")])
    classic = subprocess.run(["sh", os.path.join(HERE, "..", "scripts", "classic-sdl.sh"),
                              os.path.join(build, "..", "build-sdl12")], capture_output=True, text=True, check=True)
    server = XServer()
    try:
        env = server.env()
        env["LD_PRELOAD"] = os.path.join(build, "brevane_first_present.so")
        env["FIRST_PRESENT_FILE"] = os.path.join(work, "first-present")
        classic_env = dict(env, LD_LIBRARY_PATH=classic.stdout.strip())
        viewer = os.path.join(build, "brevane")
        bare = os.path.join(build, "brevane-bare-window")
        ours_time, ours_memory = first_present(viewer, env, work, runs)
        classic_time, classic_memory = first_present(viewer, classic_env, work, runs)
        bare_time, _ = first_present(bare, env, work, runs)
        # The same bare program with the renderer the viewer chooses for itself.
        software_env = dict(env, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
        bare_software_time, _ = first_present(bare, software_env, work, runs)
    finally:
        server.close()
    table.add("viewer resident memory, sdl12-compat", "%.1f MB" % (ours_memory / 1024),
              "classic SDL 1.2.15: %.1f MB" % (classic_memory / 1024), ours_memory / classic_memory, "at most 2.0")
    table.add("viewer start to first presented map", "%.0f ms" % (ours_time * 1000),
              "bare SDL program, same mode: %.0f ms" % (bare_time * 1000), ours_time / bare_time, "at most 1.2")
    table.add("viewer start, against the same renderer", "%.0f ms" % (ours_time * 1000),
              "bare program, software renderer: %.0f ms" % (bare_software_time * 1000), ours_time / bare_software_time,
              "(for reference: the first tick waits 71 ms)")
    table.add("viewer start on classic SDL 1.2.15", "%.0f ms" % (classic_time * 1000),
              "bare SDL program, same mode: %.0f ms" % (bare_time * 1000), classic_time / bare_time, "(for reference)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--levels", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    tool = os.path.join(build, "brevane-tool")
    table = Table()
    print("%-44s %-26s %-34s %6s  %s" % ("what", "measured", "compared with", "ratio", "goal"))
    # On the build's disk, not in a tmpfs: the sprites row measures writes that reach the disk.
    with tempfile.TemporaryDirectory(prefix="tool-timings-", dir=build) as work:
        gallery_rows(table, tool, work, options.levels, options.jobs, options.runs)
        png_rows(table, tool, work, options.runs)
        sprites_row(table, tool, work, options.runs)
        viewer_rows(table, build, tool, work, options.runs)


if __name__ == "__main__":
    main()
