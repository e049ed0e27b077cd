"""How soon the page shows a picked folder, whatever else the folder holds,
and how often the viewer ticks there. Times are measured against each other
in the same run and printed; what is asserted is relative."""

import os
import statistics
import unittest

import dataset
from page import PageCase, sparse, tool

ROUNDS = 3


class TimingTest(PageCase):
    def first_frame(self, query="", folder=None):
        """Milliseconds from the data set's hand-over (the pick, or the page's start with ?demo) to the first frame."""
        self.open(query)
        if folder:
            self.pick(folder)
        state = self.browser.wait_for(lambda s: s["firstFrameMs"] is not None, "a first frame")
        return state["firstFrameMs"] - state["givenMs"]

    def test_large_files_beside_the_data_cost_nothing(self):
        plain = os.path.join(self.temp.name, "plain")
        self.assertEqual(tool("sample", plain, "--seed", "51").returncode, 0)
        crowded = os.path.join(self.temp.name, "crowded")
        self.assertEqual(tool("sample", crowded, "--seed", "51").returncode, 0)
        sparse(os.path.join(crowded, "disc.img"), 3 * 1024 ** 3)
        for n in range(4):
            sparse(os.path.join(crowded, "backups", "part%d.bin" % n), 120 * 1024 ** 2)
        for n in range(500):
            dataset.write(crowded, "notes/note%03d.txt" % n, b"a note\n" * 10)
        times = {"demo": [], "plain": [], "crowded": []}
        for _ in range(ROUNDS):
            times["demo"].append(self.first_frame("?demo"))
            times["plain"].append(self.first_frame(folder=plain))
            times["crowded"].append(self.first_frame(folder=crowded))
        median = {name: statistics.median(values) for name, values in times.items()}
        print("pick to first frame (median of %d): demo %.0f ms, the set alone %.0f ms, beside 3.5 GB of other "
              "files %.0f ms; beside them against the demo %.2f, against the set alone %.2f"
              % (ROUNDS, median["demo"], median["plain"], median["crowded"], median["crowded"] / median["demo"],
                 median["crowded"] / median["plain"]))
        self.assertLess(median["crowded"], 1.5 * median["plain"], times)

    def test_the_demo_timings(self):
        # The Firefox suite prints the same figures.
        self.demo_timings()

    def test_the_tick_keeps_its_period(self):
        self.open("?demo")
        state = self.browser.wait_for(lambda s: s["frames"] >= 40, "40 frames", seconds=60)
        ticks = state["ticks"]
        periods = [b - a for a, b in zip(ticks, ticks[1:])]
        # The display's frame period in the same run: passes tied to it would tick every fifth frame.
        display = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const times = [];
            const frame = (t) => { times.push(t); if (times.length < 31) requestAnimationFrame(frame);
                                   else done(times.slice(1).map((t, i) => t - times[i])); };
            requestAnimationFrame(frame);""")
        display_period = statistics.median(display)
        period = statistics.median(periods)
        print("tick period: median %.1f ms over %d ticks (%.3f of 71 ms), shortest %d ms; display frame %.1f ms"
              % (period, len(periods), period / 71, min(periods), display_period))
        # Ticks start more than 70 ms apart on the viewer's own clock.
        self.assertGreaterEqual(min(periods), 71, periods)
        self.assertLess(period, 71 + display_period / 2, periods)


if __name__ == "__main__":
    unittest.main()
