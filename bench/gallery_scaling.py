"""How the gallery's time grows with the files in levels/: a data set with one
level and 999 other files, then one with 9,999, timed in the same run, each
less the floor of a data set with the level alone (drawing it and starting
the tool). The ratio of the two is some 10 when the cost grows with the number
of files and some 100 when it grows with its square; the times themselves
depend on the machine, the ratio hardly.

    python3 bench/gallery_scaling.py build/brevane-tool
"""

import os
import subprocess
import sys
import tempfile
import time

SIZES = (1, 1000, 10000)


def lay_out(folder, tool, files):
    subprocess.run([tool, "sample", folder], check=True, stdout=subprocess.DEVNULL)
    levels = os.path.join(folder, "levels")
    for n in range(files - 1):
        with open(os.path.join(levels, "note%05d.dat" % n), "wb") as f:
            f.write(b"not a level")


def seconds(tool, folder, out):
    start = time.perf_counter()
    subprocess.run([tool, "gallery", "--data", folder, "-o", out], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    tool = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/brevane-tool")
    with tempfile.TemporaryDirectory(prefix="brevane-gallery-bench-") as temp:
        times = {}
        for files in SIZES:
            folder = os.path.join(temp, "set-%d" % files)
            lay_out(folder, tool, files)
            # The best of three, each into a new folder.
            times[files] = min(seconds(tool, folder, os.path.join(temp, "out-%d-%d" % (files, k))) for k in range(3))
            print("gallery of %5d files: %.3f s" % (files, times[files]))
        floor, small, large = (times[n] for n in SIZES)
        ratio = (large - floor) / max(small - floor, 1e-6)
        times_more = SIZES[2] // SIZES[1]
        print("ratio %.1f over the floor for %d times the files (%d if it grew with the number, %d with its square)"
              % (ratio, times_more, times_more, times_more ** 2))


if __name__ == "__main__":
    main()
