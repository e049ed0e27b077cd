// The history: what a step keeps, undo, redo and jumps, and the property
// that any sequence of edits undoes to the original bytes and redoes to the
// same bytes, and that its script replays to them.
#include <gtest/gtest.h>

#include <random>

#include "edit/script_reader.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Bytes;
using test::Dab;
using test::Document;
using test::Edit;
using test::FlatLevel;
using test::Move;
using test::MustRun;
using test::SelectBy;
using test::WholeMap;

TEST(Step, KeepsOnlyWhatChanged) {
    Bytes file = FlatLevel(500);
    test::SetLevelRecord(file, 0, 1, 1, 0, 10, 10);
    Editor editor(Document(file));
    MustRun(editor, Dab(BrushTool::raise, 40, 52, 0, 300));
    // The level's object is record 0, and the brush must leave it out of the step.
    const Change& one = editor.GetHistory().At(0).change;
    EXPECT_EQ(one.runs.size(), 1u);
    EXPECT_EQ(one.Cells(), 1u);
    // Cells are numbered row by row, so 40,52 is 40 + 52 * 128 = 6696.
    EXPECT_EQ(one.runs[0].first, 40 + 52 * 128);
    EXPECT_EQ(one.before, std::vector<std::uint16_t>{500});
    EXPECT_EQ(one.after, std::vector<std::uint16_t>{800});
    EXPECT_TRUE(one.records.empty());

    // A strength of 0 leaves each height as it was, for the whole map as for a single dab, so
    // neither command may add to the history.
    MustRun(editor, WholeMap(BrushTool::raise, 0));
    MustRun(editor, Dab(BrushTool::lower, 3, 3, 5, 0));
    EXPECT_EQ(editor.GetHistory().Size(), 1u) << "what changes nothing makes no step";

    MustRun(editor, WholeMap(BrushTool::raise, 1));
    const Change& all = editor.GetHistory().At(1).change;
    // All 128 * 128 cells change and follow one another in number, so a single run covers them.
    // Two arrays of 16384 heights at 2 bytes each are 65536 bytes, which leaves 256 for the rest
    // of the step.
    EXPECT_EQ(all.Cells(), 16384u);
    EXPECT_EQ(all.runs.size(), 1u);
    EXPECT_LE(all.Cost(), 2 * 2 * 16384u + 256) << "the heights before and after, and little more";

    // Selecting makes no step of its own, so the deletion after it is step 2.
    MustRun(editor, SelectBy(Selecting::By::all));
    MustRun(editor, Edit(ObjectChange::What::remove));
    const Change& deleted = editor.GetHistory().At(2).change;
    EXPECT_TRUE(deleted.runs.empty());
    ASSERT_EQ(deleted.records.size(), 1u);
    EXPECT_EQ(deleted.records[0].record, 0);
    // Byte 1 of a record is its kind. Deleting an object sets just that byte from 1 to 0 and
    // leaves the rest of the record in place, so the step has one byte to restore.
    EXPECT_EQ(deleted.records[0].at, 1);
    EXPECT_EQ(deleted.records[0].before, 1);
    EXPECT_EQ(deleted.records[0].after, 0);
}

TEST(Step, NamesSayWhatWasDone) {
    BrushStroke smooth_falloff = Dab(BrushTool::raise, 40, 52, 6, 300, Falloff::smooth);
    BrushStroke stroke = Dab(BrushTool::lower, 1, 2, 3, 40);
    stroke.dabs.push_back({2, 2});
    stroke.dabs.push_back({3, 2});
    BrushStroke flatten = Dab(BrushTool::flatten, 5, 6, 2, 100);
    flatten.height = 250;
    BrushStroke noise = WholeMap(BrushTool::noise, 70);
    noise.seed = 9;
    BrushStroke set = WholeMap(BrushTool::set, 0);
    set.height = 12;
    // The falloff is not part of a name. A stroke of several dabs gives their number and the first
    // place, and the smooth tool writes its strength as a percentage.
    const std::pair<Command, const char*> cases[] = {
        {smooth_falloff, "raise at 40,52 r6 s300"},
        {stroke, "lower stroke of 3 dabs from 1,2 r3 s40"},
        {flatten, "flatten at 5,6 r2 s100 to 250"},
        {Dab(BrushTool::smooth, 7, 8, 1, 50), "smooth at 7,8 r1 50%"},
        {noise, "noise all s70 seed 9"},
        {set, "set all to height 12"},
        {Move(ObjectChange::What::move_by, -3, 4), "move 2 objects by -3,4"},
        {Edit(ObjectChange::What::owner, 3), "set owner 3 of 2 objects"},
    };
    // The second argument is the number of objects the command touches. The brush names do not
    // show it, so 2 can be passed for the whole table.
    for (const auto& [command, name] : cases) {
        EXPECT_EQ(StepName(command, 2), name);
    }
    EXPECT_EQ(StepName(Placement{false, 3, 1, {100, 60}}, 1), "add unit at 100,60");
    EXPECT_EQ(StepName(Edit(ObjectChange::What::remove), 12), "delete 12 objects");
}

TEST(History, UndoRedoAndJumpMoveAmongTheSteps) {
    const Bytes file = FlatLevel(0);
    Editor editor(Document(file));
    // states[n] holds the bytes after n steps, so it can be looked up by the history's position.
    std::vector<Bytes> states{file};
    for (int i = 0; i < 5; ++i) {
        MustRun(editor, Dab(BrushTool::raise, 10 * i, 5, 2, 100 + i));
        states.push_back(editor.Document().Bytes());
    }
    EXPECT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Document().Bytes(), states[3]);
    EXPECT_TRUE(editor.Redo());
    EXPECT_EQ(editor.Document().Bytes(), states[4]);
    EXPECT_TRUE(editor.JumpTo(1));
    EXPECT_EQ(editor.Document().Bytes(), states[1]);
    EXPECT_TRUE(editor.JumpTo(5));
    EXPECT_EQ(editor.Document().Bytes(), states[5]);
    // Five steps have six positions, 0 to 5. A jump past the last is refused, as is an undo at
    // position 0.
    EXPECT_FALSE(editor.JumpTo(6));
    EXPECT_TRUE(editor.JumpTo(0));
    EXPECT_EQ(editor.Document().Bytes(), file);
    EXPECT_FALSE(editor.Undo());
    // A new step in place of the undone ones.
    EXPECT_TRUE(editor.JumpTo(2));
    // The step made at position 2 replaces the three undone ones, so the size is 2 + 1 = 3 and
    // nothing is left to redo.
    MustRun(editor, Dab(BrushTool::raise, 0, 0, 0, 1));
    EXPECT_EQ(editor.GetHistory().Size(), 3u);
    EXPECT_FALSE(editor.Redo());
}

TEST(History, ACancelledStrokeLeavesNoTraceAndKeepsWhatWaitsToBeRedone) {
    const Bytes file = FlatLevel(100);
    Editor editor(Document(file));
    MustRun(editor, Dab(BrushTool::raise, 10, 10, 0, 5));
    const Bytes after_one = editor.Document().Bytes();
    MustRun(editor, Dab(BrushTool::raise, 20, 20, 0, 7));
    const Bytes after_two = editor.Document().Bytes();
    // Leaves the history at position 1 of 2, with one step waiting. The stroke below may not drop
    // that step while it can still be cancelled.
    ASSERT_TRUE(editor.Undo());

    std::string problem;
    ASSERT_TRUE(editor.BeginStroke(Dab(BrushTool::lower, 0, 0, 3, 40), problem)) << problem;
    editor.Dab({60, 60});
    editor.Dab({61, 60});
    EXPECT_NE(editor.Document().Bytes(), after_one) << "each dab shows at once";
    // The dabs are already in the document, so cancelling has to put the old heights back as well
    // as leave the history alone.
    editor.CancelStroke();
    EXPECT_FALSE(editor.InStroke());
    EXPECT_EQ(editor.Document().Bytes(), after_one);
    EXPECT_EQ(editor.GetHistory().Size(), 2u);
    EXPECT_EQ(editor.GetHistory().Position(), 1u);
    EXPECT_TRUE(editor.Redo()) << "the undone step still waits";
    EXPECT_EQ(editor.Document().Bytes(), after_two);
    editor.CancelStroke();  // none in progress: nothing happens
    EXPECT_EQ(editor.Document().Bytes(), after_two);
}

TEST(History, KeepsThousandsOfSteps) {
    const Bytes file = FlatLevel(1000);
    Editor editor(Document(file));
    for (int i = 0; i < 3000; ++i) {
        // The dabs walk along the rows from 0,0 and reach row 23. The strength runs from 1 to 50
        // and is never 0, so that each command can make a step; a size of 3000 also shows that the
        // default limits forget none of them.
        MustRun(editor, Dab(i % 2 ? BrushTool::raise : BrushTool::lower, i % 128, (i / 128) % 128, 4, 1 + i % 50));
    }
    EXPECT_EQ(editor.GetHistory().Size(), 3000u);
    EXPECT_TRUE(editor.JumpTo(0));
    EXPECT_EQ(editor.Document().Bytes(), file);
}

TEST(History, ForgetsTheOldestPastItsLimitsButItsScriptStillStartsAtTheBeginning) {
    const Bytes file = FlatLevel(1000);
    // The first limit is the number of steps and the second their cost in bytes. Here only the
    // first can bite: ten steps less the four kept leaves six forgotten.
    Editor editor(Document(file), History::Limits{4, std::size_t{1} << 30, true});
    for (int i = 0; i < 10; ++i) {
        MustRun(editor, Dab(BrushTool::raise, 3 * i, 7, 2, 10 + i));
    }
    EXPECT_EQ(editor.GetHistory().Size(), 4u);
    EXPECT_EQ(editor.GetHistory().Forgotten(), 6u);
    const Bytes after = editor.Document().Bytes();
    // Position 0 is now the state after the sixth step, the earliest that can still be reached.
    EXPECT_TRUE(editor.JumpTo(0));
    EXPECT_NE(editor.Document().Bytes(), file) << "the forgotten steps stay done";
    // A script ends at the current position, so the history has to be back at its last step for
    // the replay to give the same bytes as after.
    EXPECT_TRUE(editor.JumpTo(4));
    Editor replay(Document(file));
    test::MustRunScript(replay, editor.Script());
    EXPECT_EQ(replay.Document().Bytes(), after);

    // Past the bytes allowed: whole-map steps of 64 KiB each, at most 1 MiB.
    Editor small(Document(file), History::Limits{100000, std::size_t{1} << 20, true});
    for (int i = 0; i < 40; ++i) {
        // Lowering and raising by 5 in turn moves every height between 1000 and 995, so each step
        // stores the whole map. Forty of them come to about 2.5 MiB, and fewer than 16 fit within
        // the limit once anything is kept besides the heights.
        MustRun(small, WholeMap(i % 2 ? BrushTool::raise : BrushTool::lower, 5));
    }
    EXPECT_LE(small.GetHistory().Cost(), std::size_t{1} << 20);
    EXPECT_GE(small.GetHistory().Size(), 10u);
}

// A random edit of every kind there is, from a seeded generator.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1, and n must be above 0. The sequence of mt19937 is fixed by the standard
    // and braces evaluate from left to right, so a seed names the same edits on every platform.
    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void Apply(Editor& editor) {
        std::string problem;
        // Of the twelve numbers, three give a stroke run in one go and four, 8 to 11, a change of
        // the selected objects. The other five choices have one each. A refusal is not looked at:
        // problem is dropped, and the callers go by the size of the history instead.
        switch (Below(12)) {
            case 0:
                editor.Run(SymmetryChoice{static_cast<Symmetry>(Below(5))}, problem);
                break;
            case 1:
            case 2:
            case 3: {
                BrushStroke b = Brush();
                const int dabs = 1 + Below(6);
                for (int i = 0; i < dabs; ++i) {
                    b.dabs.push_back({Below(128), Below(128)});
                }
                editor.Run(b, problem);
                break;
            }
            case 4: {  // drawn dab by dab, as the page does
                BrushStroke b = Brush();
                editor.BeginStroke(b, problem);
                const int dabs = 1 + Below(5);
                for (int i = 0; i < dabs; ++i) {
                    editor.Dab({Below(128), Below(128)});
                }
                editor.EndStroke();
                break;
            }
            case 5: {
                BrushStroke b = Brush();
                b.whole_map = true;
                // Replaces the height drawn in Brush, which may be -1, so that a stroke over the
                // whole map always carries one.
                b.height = Below(65536);
                editor.Run(b, problem);
                break;
            }
            case 6:
                editor.Run(Placement{Below(2) == 1, Below(256) - 128, Below(256), {Below(256), Below(256)}}, problem);
                break;
            case 7: {
                Selecting s;
                s.by = static_cast<Selecting::By>(Below(6));
                // The two records may be the same, so a selection that names a record twice is
                // tried as well.
                s.records = {static_cast<std::uint16_t>(Below(2000)), static_cast<std::uint16_t>(Below(2000))};
                s.from = {Below(256), Below(256)};
                s.to = {Below(256), Below(256)};
                s.value = Below(6);
                editor.Run(s, problem);
                break;
            }
            default: {
                ObjectChange c;
                c.what = static_cast<ObjectChange::What>(Below(6));
                // Models are signed and range from -128 to 127. The other values stay at 0 to 5.
                c.value = c.what == ObjectChange::What::model ? Below(256) - 128 : Below(6);
                // A move by an offset takes -255 to 255 on each axis, enough to cross the map
                // either way and often to leave it. The other changes take a place on the map.
                c.to = c.what == ObjectChange::What::move_by ? MapPoint{Below(511) - 255, Below(511) - 255}
                                                             : MapPoint{Below(256), Below(256)};
                editor.Run(c, problem);
                break;
            }
        }
    }

private:
    // Leaves the places open: the caller adds dabs, draws them one at a time or sets whole_map.
    BrushStroke Brush() {
        BrushStroke b;
        b.tool = static_cast<BrushTool>(Below(6));
        // One brush in three may reach a radius of 64, and the rest stay at 7 or below.
        b.radius = Below(3) == 0 ? Below(65) : Below(8);
        b.falloff = static_cast<Falloff>(Below(3));
        // A percentage from 0 to 100 for the smooth tool. For the others, one in four draws from
        // the full range of 16 bits, which can push heights to their ends, and the rest stay below
        // 2000.
        b.strength = b.tool == BrushTool::smooth ? Below(101) : Below(4) == 0 ? Below(65536) : Below(2000);
        // The set tool always gets a height; the others get -1 half of the time. For set the
        // second draw is skipped, so the tool also affects which numbers the later fields receive.
        b.height = b.tool == BrushTool::set || Below(2) ? Below(65536) : -1;
        b.seed = static_cast<std::uint32_t>(random_());
        return b;
    }

    std::mt19937 random_;
};

// A level with heights, objects of every owner and kind, and every byte the
// viewer does not read set.
Bytes BusyLevel(unsigned seed) {
    std::mt19937 random(seed);
    Bytes file = test::EmptyLevelFile();
    for (auto& byte : file) {
        byte = static_cast<std::uint8_t>(random());
    }
    // Random bytes alone would make a unit or a building of about 2 records in 256. Writing the
    // kind again gives 0, 1 and 2 a quarter of the records each and leaves the last quarter any
    // value, so about half are objects.
    for (int k = 0; k < 2000; ++k) {
        const int kind = static_cast<int>(random() % 4);
        file[test::RecordByte(k, 1)] = static_cast<std::uint8_t>(kind == 3 ? random() % 256 : kind);
    }
    file.push_back(0x42);  // past the records
    return file;
}

TEST(HistoryProperty, AnySequenceUndoesToTheOriginalAndRedoesToTheSameBytes) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Bytes original = BusyLevel(seed);
        Editor editor(Document(original));
        RandomEdits edits(seed);
        std::vector<Bytes> states{original};
        for (int i = 0; i < 60; ++i) {
            edits.Apply(editor);
            // There is one more state than there are steps, so the sizes differ only when the edit
            // made a step. With 3 steps and 4 states, an edit that is refused or changes nothing
            // leaves 3 + 1 = 4 and adds no state. Had it changed bytes without a step, the
            // comparisons on the way back would show it.
            if (editor.GetHistory().Size() + 1 != states.size()) {
                states.push_back(editor.Document().Bytes());
            }
            ASSERT_EQ(editor.GetHistory().Size() + 1, states.size());
        }
        // Guards against a run in which most edits do nothing, which would pass while proving
        // little.
        ASSERT_GT(states.size(), 30u);
        const Bytes last = editor.Document().Bytes();
        // Undo returns false at position 0, which ends the loop. Each step back is compared, so a
        // failure points at the step that did not undo.
        while (editor.Undo()) {
            ASSERT_EQ(editor.Document().Bytes(), states[editor.GetHistory().Position()]);
        }
        ASSERT_EQ(editor.Document().Bytes(), original);
        while (editor.Redo()) {
            ASSERT_EQ(editor.Document().Bytes(), states[editor.GetHistory().Position()]);
        }
        ASSERT_EQ(editor.Document().Bytes(), last);
        for (int jump = 0; jump < 20; ++jump) {
            // Draws a position from 0 to the number of steps, both ends included, so jumps go
            // either way and may stay where they are.
            const std::size_t to = static_cast<std::size_t>(edits.Below(static_cast<int>(states.size())));
            ASSERT_TRUE(editor.JumpTo(to));
            ASSERT_EQ(editor.Document().Bytes(), states[to]);
        }
    }
}

TEST(HistoryProperty, TheScriptOfAHistoryReplaysToTheSameBytes) {
    for (unsigned seed = 100; seed < 112; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Bytes original = BusyLevel(seed);
        Editor editor(Document(original));
        RandomEdits edits(seed);
        for (int i = 0; i < 50; ++i) {
            edits.Apply(editor);
            if (edits.Below(8) == 0) {
                // The next edit that makes a step replaces the undone one, so the script must
                // follow the branch that was kept.
                editor.Undo();  // the undone steps are no part of the script
            }
        }
        const std::string script = editor.Script();
        Editor replay(Document(original));
        test::MustRunScript(replay, script);
        ASSERT_EQ(replay.Document().Bytes(), editor.Document().Bytes()) << script;
        EXPECT_EQ(replay.Script(), script) << "a replayed script writes itself again";
    }
}

// What a page keeps of a history, a step at a time: after each change, the
// lines of the steps pushed since the last look, in place of any kept lines
// from where they begin. Read back in order, they are the history's script,
// forgotten steps included.
TEST(HistoryProperty, StepsKeptOneAtATimeGiveTheScript) {
    for (unsigned seed = 200; seed < 208; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Bytes original = BusyLevel(seed);
        // A small history, so that steps are forgotten on the way.
        Editor editor(Document(original), History::Limits{seed % 2 ? 100000u : 7u, std::size_t{1} << 30, true});
        RandomEdits edits(seed);
        std::vector<std::string> kept;  // kept[n]: the lines of step n, counted from the history's start
        std::size_t looked = 0;
        for (int i = 0; i < 60; ++i) {
            edits.Apply(editor);
            if (edits.Below(6) == 0) {
                // The jump comes after the edit and before the look, so the position may already
                // be behind the step just pushed. That step's lines are still taken.
                editor.JumpTo(static_cast<std::size_t>(edits.Below(static_cast<int>(editor.GetHistory().Size()) + 1)));
            }
            const History& history = editor.GetHistory();
            const std::size_t made = history.Pushed() - looked;
            looked = history.Pushed();
            const std::size_t total = history.Forgotten() + history.Size();
            // The steps pushed since the last look must still be in the history, or their lines
            // could no longer be asked for and the index below would wrap round.
            ASSERT_LE(made, history.Size());
            // Cuts the lines of steps that a new one replaced. With five steps kept, a jump to 2
            // and one new step, the total is 3 and made is 1: two entries stay and the new one
            // follows. After a jump alone made is 0, so the undone steps keep their lines for a
            // redo.
            kept.resize(total - made);
            for (std::size_t n = total - made; n < total; ++n) {
                // StepLines counts from the oldest step still held. With 3 forgotten and 7 held,
                // the newest step is number 9 from the start and 9 - 3 = 6 here.
                kept.push_back(history.StepLines(n - history.Forgotten()));
            }
        }
        const History& history = editor.GetHistory();
        std::string script;
        // Stops at the position and not at the size, because steps that are undone at the end are
        // no part of the script.
        for (std::size_t n = 0; n < history.Forgotten() + history.Position(); ++n) {
            script += kept[n];
        }
        EXPECT_EQ(script, editor.Script());
        Editor replay(Document(original));
        test::MustRunScript(replay, script);
        EXPECT_EQ(replay.Document().Bytes(), editor.Document().Bytes());
    }
}

}  // namespace
}  // namespace brevane
