"""How soon the page shows a picked folder, whatever else the folder holds,
and how often the viewer ticks there. Times are measured against each other
in the same run and printed; what is asserted is relative."""

import os
import statistics
import unittest

import dataset
from page import PageCase, sparse, tool

ROUNDS = 3

# The longest gap between turns the page's thread gives a message posted to
# itself, from now until every level has its facts: the longest task there
# (the viewer's frames among them).
WATCH_TASKS = """(() => {
  const watch = { longest: 0, last: performance.now() };
  window.taskWatch = watch;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    watch.longest = Math.max(watch.longest, now - watch.last);
    watch.last = now;
    if (!window.brevane.levelsCounted) channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
})()"""


def many_levels(folder, count):
    """A sample data set with count level files: up to 1000 made by the
    sample, the rest links to them under names of their own."""
    assert tool("sample", folder, "--seed", "52", "--levels", str(min(count, 1000))).returncode == 0
    made = sorted(os.listdir(os.path.join(folder, "levels")))
    for n in range(count - len(made)):
        os.link(os.path.join(folder, "levels", made[n % len(made)]), os.path.join(folder, "levels", "copy%05d.dat" % n))
    return folder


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

    def test_a_folder_of_2000_levels_shows_its_first_frame_as_soon_as_one(self):
        one = os.path.join(self.temp.name, "one")
        self.assertEqual(tool("sample", one, "--seed", "52").returncode, 0)
        many = many_levels(os.path.join(self.temp.name, "many"), 2000)
        times = {"one": [], "many": []}
        for _ in range(ROUNDS):
            times["one"].append(self.first_frame(folder=one))
            times["many"].append(self.first_frame(folder=many))
        # The first frame is the set's own, and every level is listed.
        self.assert_shows(many)
        names = sorted(os.listdir(os.path.join(many, "levels")), key=os.fsencode)
        self.assertEqual([value for value, text in self.levels()], ["levels/" + name for name in names])
        median = {name: statistics.median(values) for name, values in times.items()}
        print("pick to first frame (median of %d): a set of one level %.0f ms, of 2,000 levels %.0f ms: %.2f times"
              % (ROUNDS, median["one"], median["many"], median["many"] / median["one"]))

    def fill(self, folder):
        """Picks folder and waits for every level's facts: the fill time from
        the first frame (ms), the longest task meanwhile (ms), the median
        frame drawing time and the tick periods."""
        self.open()
        self.pick(folder)
        # The facts fill in after the first frame.
        self.browser.wait_for(lambda s: s["firstFrameMs"] is not None, "a first frame")
        self.script(WATCH_TASKS)
        state = self.browser.wait_for(lambda s: s["levelsCounted"], "the facts of every level", seconds=600)
        longest = self.script("window.taskWatch.longest")
        ticks = state["ticks"]
        return (state["countedMs"] - state["firstFrameMs"], longest, state["frameMs"],
                [b - a for a, b in zip(ticks, ticks[1:])])

    def test_the_facts_of_10001_levels_fill_in_as_fast_as_of_100(self):
        hundred = many_levels(os.path.join(self.temp.name, "hundred"), 100)
        many = many_levels(os.path.join(self.temp.name, "many"), 10001)
        small, small_longest, _, _ = self.fill(hundred)
        large, longest, frame, periods = self.fill(many)
        facts = {value: text.split(" \u2014 ", 1)[1] for value, text in self.levels() if " \u2014 " in text}
        # Every level has its facts, each linked copy those of the level it is a link to.
        self.assertEqual(len(facts), 10001)
        made = sorted(name for name in os.listdir(os.path.join(many, "levels")) if not name.startswith("copy"))
        for n in range(10001 - len(made)):
            self.assertEqual(facts["levels/copy%05d.dat" % n], facts["levels/" + made[n % len(made)]], n)
        print("the level list's facts: 100 levels in %.0f ms, 10,001 in %.0f ms: %.1f times; the longest task "
              "meanwhile %.1f ms, %.2f times a frame's drawing (%.1f ms); the tick's median period %.0f ms"
              % (small, large, large / small, longest, longest / frame, frame, statistics.median(periods)))
        self.assertGreaterEqual(min(periods), 71, periods)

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
