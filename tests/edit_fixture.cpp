/*
 * Builds the levels and commands that the edit tests start from, and runs them on an editor. A
 * test makes its file as bytes, turns it into a document, runs single commands or a whole script,
 * and then compares bytes or heights. Whatever should succeed is checked here, so a refusal fails
 * the test with the editor's or the reader's own message.
 */
#include "edit_fixture.h"

#include "edit/script_reader.h"

namespace brevane::test {

LevelDocument Document(const Bytes& file) {
    Expected<LevelDocument, std::string> document = LevelDocument::FromBytes(file.data(), file.size());
    // This check does not stop the test, so an empty document is returned after a failure. The
    // error is read only when the check fails.
    EXPECT_TRUE(document.has_value()) << document.error();
    return document ? *std::move(document) : LevelDocument();
}

Bytes FlatLevel(unsigned height) {
    Bytes file = EmptyLevelFile();
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            SetLevelHeight(file, x, z, height);
        }
    }
    return file;
}

BrushStroke Dab(BrushTool tool, int x, int z, int radius, int strength, Falloff falloff) {
    BrushStroke b;
    b.tool = tool;
    b.dabs = {{x, z}};
    b.radius = radius;
    b.strength = strength;
    b.falloff = falloff;
    return b;
}

BrushStroke WholeMap(BrushTool tool, int strength) {
    BrushStroke b;
    b.tool = tool;
    b.whole_map = true;
    b.strength = strength;
    return b;
}

Selecting SelectBy(Selecting::By by, int value) { return {by, {}, {}, {}, value}; }
Selecting SelectRecords(std::vector<std::uint16_t> records) {
    return {Selecting::By::records, std::move(records), {}, {}, 0};
}
Selecting SelectBox(MapPoint from, MapPoint to) { return {Selecting::By::box, {}, from, to, 0}; }
ObjectChange Edit(ObjectChange::What what, int value) { return {what, value, {}}; }
ObjectChange Move(ObjectChange::What what, int x, int z) { return {what, 0, {x, z}}; }

void MustRun(Editor& editor, const Command& command) {
    const Expected<void, std::string> run = editor.Run(command);
    EXPECT_TRUE(run.has_value()) << run.error();
}

void MustRunScript(Editor& editor, const std::string& script) {
    const Expected<std::vector<ScriptLine>, ScriptFault> lines = ReadScript(script);
    // ASSERT leaves only this function, so the calling test goes on after a failure, with the
    // script not run or run in part. The message gives line, column and cause.
    ASSERT_TRUE(lines.has_value()) << lines.error().line << ":" << lines.error().column << ": " << lines.error().what;
    const Expected<void, ScriptFault> run = RunScript(*lines, editor);
    ASSERT_TRUE(run.has_value()) << run.error().line << ":" << run.error().column << ": " << run.error().what;
}

CellChanges ChangedCells(const LevelDocument& a, const LevelDocument& b) {
    CellChanges changes;
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            if (a.HeightAt(x, z) != b.HeightAt(x, z)) {
                changes[{x, z}] = {a.HeightAt(x, z), b.HeightAt(x, z)};
            }
        }
    }
    return changes;
}

}  // namespace brevane::test
