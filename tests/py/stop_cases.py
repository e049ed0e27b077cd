"""A write stopped at each of its named points, as kill -9 would stop it at
that moment: BREVANE_STOP_AT=N makes the N-th point the run passes end the
process there, with "brevane-tool: stopped at NAME" on standard error. The
cases run N = 1, 2, ... until a run ends by itself, and look at what each
stop left. The Linux write suite and the Wine suite run them alike."""

import os
import shutil

import dataset

STOPPED = "brevane-tool: stopped at "


def stopped_at(err):
    """The point a run was stopped at, from its standard error; None when it was not."""
    lines = [line for line in err.splitlines() if line.startswith(STOPPED)]
    return lines[-1][len(STOPPED):] if lines else None


class StopCases:
    """Needs self.tool(*args, cwd=..., env=...) -> (status, stdout, stderr),
    self.fixture(*args, cwd=...) -> stdout (the Linux tool, which makes the
    data sets), self.dir and KILLED, the status of a process that was
    stopped, and NO_EXCHANGE: whether the platform has no exchange of
    folders (Linux file systems that have none are not what the suites run on)."""

    def each_point(self, args, restore, check):
        """Runs args stopped at point 1, 2, ... until a run ends by itself:
        restore() before each, check(name) after each that was stopped. Gives
        the names of the points, in order."""
        points = []
        for n in range(1, 100):
            restore()
            status, out, err = self.tool(*args, cwd=self.dir, env={"BREVANE_STOP_AT": str(n)})
            point = stopped_at(err)
            if point is None:
                self.assertEqual(status, 0, out + err)
                return points
            self.assertEqual(status, self.KILLED, err)
            points.append(point)
            with self.subTest(point=n, name=point):
                check(point)
        self.fail("the run never came to its end")

    def leftovers(self):
        return sorted(name for name in os.listdir(self.dir) if name.startswith(".brevane-"))

    def test_a_killed_export_leaves_the_old_pair_or_the_new_one(self):
        self.fixture("sample", "one", "--seed", "1", cwd=self.dir)
        self.fixture("sample", "two", "--seed", "2", cwd=self.dir)
        base = "one/levels/levl2131.dat"
        self.fixture("level", "export", base, "-o", "old-pair", cwd=self.dir)
        self.fixture("level", "export", "two/levels/levl2131.dat", "-o", "new-pair", cwd=self.dir)
        self.fixture("level", "import", "new-pair", "--base", base, "-o", "new.dat", cwd=self.dir)
        old_level, new_level = dataset.read(self.path(base)), dataset.read(self.path("new.dat"))
        self.assertNotEqual(old_level, new_level)
        old_pair = dataset.tree(self.path("old-pair"))
        export = ["level", "export", "two/levels/levl2131.dat", "-o", "pair"]

        def imported():
            """The level that importing the pair gives, or None when there is no pair."""
            if not os.path.exists(self.path("pair")):
                return None
            status, out, err = self.tool("level", "import", "pair", "--base", base, "-o", "check.dat", cwd=self.dir)
            self.assertEqual(status, 0, out + err)
            return dataset.read(self.path("check.dat"))

        def clear():
            for name in ["pair"] + self.leftovers():
                shutil.rmtree(self.path(name), ignore_errors=True)

        def restore():
            clear()
            for name, data in old_pair.items():
                dataset.write(self.path("pair"), name, data)

        def check(point):
            level = imported()
            if level is None:
                # Only where the folders cannot be exchanged, between the two
                # moves: the old pair whole beside it.
                self.assertEqual(point, "the old folder is moved aside")
                self.assertIn(old_pair, [dataset.tree(self.path(name)) for name in self.leftovers()])
            else:
                self.assertTrue(level in (old_level, new_level), "one level or the other, never a mix")
                self.assertEqual(sorted(os.listdir(self.path("pair"))), ["heights.png", "objects.csv"])
            # The next export of the folder removes what the kill left.
            status, out, err = self.tool(*export, cwd=self.dir)
            self.assertEqual(status, 0, out + err)
            self.assertEqual(self.leftovers(), [])
            self.assertTrue(imported() == new_level, "the new level")

        points = self.each_point(export, restore, check)
        # The one step, or where there is none the two moves.
        self.assertIn("the old folder is moved aside" if self.NO_EXCHANGE else "the folders are exchanged", points)
        self.assertIn("the old folder is removed", points)

        # Into a folder that is not there yet: no folder, or the new pair.
        def check_new(point):
            level = imported()
            self.assertTrue(level in (None, new_level), "no level, or the new one")
            status, out, err = self.tool(*export, cwd=self.dir)
            self.assertEqual(status, 0, out + err)
            self.assertEqual(self.leftovers(), [])

        points = self.each_point(export, clear, check_new)
        self.assertIn("the new folder is in place", points)
