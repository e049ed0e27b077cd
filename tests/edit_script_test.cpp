// The edit script: what each line reads as, the faults with their line and
// column, the limits, and the script the history writes.
#include <gtest/gtest.h>

#include "edit/script_reader.h"
#include "edit/script_writer.h"
#include "edit_fixture.h"

namespace brevane {
namespace {

using test::Document;
using test::FlatLevel;

std::vector<ScriptLine> Read(const std::string& text) {
    std::vector<ScriptLine> lines;
    ScriptFault fault;
    EXPECT_TRUE(ReadScript(text, lines, fault)) << fault.line << ":" << fault.column << ": " << fault.what;
    return lines;
}

ScriptFault Fault(const std::string& text) {
    std::vector<ScriptLine> lines;
    ScriptFault fault;
    EXPECT_FALSE(ReadScript(text, lines, fault)) << text;
    EXPECT_TRUE(lines.empty());
    return fault;
}

TEST(ScriptReader, ReadsEveryCommandAndWritesItBackInTheSameWords) {
    // Each line as a person may write it, then as the writer writes it.
    const std::pair<const char*, const char*> cases[] = {
        {"raise 40 52 radius 6 strength 300 falloff smooth", "raise 40 52 radius 6 strength 300 falloff smooth"},
        {"lower 1 2 strength 5 radius 0", "lower 1 2 radius 0 strength 5 falloff constant"},
        {"raise 1 2 then 3 4 then 5 6 radius 2 strength 9 falloff linear",
         "raise 1 2 then 3 4 then 5 6 radius 2 strength 9 falloff linear"},
        {"flatten 10 10 radius 3 strength 100 height 250",
         "flatten 10 10 radius 3 strength 100 falloff constant height 250"},
        {"smooth 127 127 radius 64 strength 100", "smooth 127 127 radius 64 strength 100 falloff constant"},
        {"noise 0 0 radius 4 strength 65535 seed 4294967295",
         "noise 0 0 radius 4 strength 65535 falloff constant seed 4294967295"},
        {"set 9 8 radius 1 height 0", "set 9 8 radius 1 height 0"},
        {"raise all strength 7", "raise all strength 7"},
        {"flatten all height 9 strength 2", "flatten all strength 2 height 9"},
        {"noise all seed 3 strength 4", "noise all strength 4 seed 3"},
        {"set all height 65535", "set all height 65535"},
        {"add unit model 3 owner 1 at 100 60", "add unit model 3 owner 1 at 100 60"},
        {"add building at 0 255 owner 255 model -128", "add building model -128 owner 255 at 0 255"},
        {"delete", "delete"},
        {"move to 255 0", "move to 255 0"},
        {"move by -255 255", "move by -255 255"},
        {"set owner 3", "set owner 3"},
        {"set kind 0", "set kind 0"},
        {"set model -1", "set model -1"},
        {"set model 127", "set model 127"},
        {"select record 12", "select records 12"},
        {"select records 1999 0", "select records 1999 0"},
        {"select records 3 1 2", "select records 3 1 2"},
        {"select box 1 2 3 4", "select box 1 2 3 4"},
        {"select owner 2", "select owner 2"},
        {"select kind 255", "select kind 255"},
        {"select all", "select all"},
        {"select none", "select none"},
        {"symmetry four", "symmetry four"},
        {"symmetry left-right", "symmetry left-right"},
        {"symmetry top-bottom", "symmetry top-bottom"},
        {"symmetry half-turn", "symmetry half-turn"},
        {"symmetry none", "symmetry none"},
    };
    for (const auto& [text, written] : cases) {
        const std::vector<ScriptLine> lines = Read(text);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(CommandLine(lines[0].command), written);
        EXPECT_EQ(CommandLine(Read(written).at(0).command), written) << "and reads back the same";
    }
}

TEST(ScriptReader, SkipsBlankLinesAndCommentsAndTellsWhereEachCommandStands) {
    const std::vector<ScriptLine> lines = Read(
        "# a new island\r\n"
        "\n"
        "   \t \n"
        "  raise 40 52 radius 6 strength 300   # the top\r\n"
        "\tsymmetry four#no space before it\n"
        "delete");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 4);
    EXPECT_EQ(lines[0].column, 3);
    EXPECT_EQ(lines[1].line, 5);
    EXPECT_EQ(lines[1].column, 2);
    EXPECT_EQ(lines[2].line, 6);
    EXPECT_TRUE(std::holds_alternative<SymmetryChoice>(lines[1].command));
}

TEST(ScriptReader, NamesTheLineColumnAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line, column;
        const char* what;
    };
    const Case cases[] = {
        {"rase 1 2", 1, 1,
         "unknown operation \"rase\" (raise, lower, flatten, smooth, noise, set, add, delete, move, select, symmetry)"},
        {"\n\nraise 40 52 radius 70 strength 3", 3, 20, "radius 70 is outside 0..64"},
        {"raise 128 0 radius 1 strength 3", 1, 7, "the dab's x 128 is outside 0..127"},
        {"raise 1 radius 1 strength 3", 1, 9, "the dab's z must be a whole number, not \"radius\""},
        {"raise 1 2 radius six strength 3", 1, 18, "radius must be a whole number, not \"six\""},
        {"raise 1 2 radius 1 strength 3 radius 2", 1, 31, "radius is given twice"},
        {"raise 1 2 radius 1", 1, 1, "raise needs a strength"},
        {"raise 1 2 strength 1", 1, 1, "raise needs a radius"},
        {"raise 1 2 radius 1 strength", 1, 28, "the line ends where strength belongs"},
        {"raise 1 2 then radius 1 strength 1", 1, 16, "the dab's x must be a whole number, not \"radius\""},
        {"raise 1 2 radius 1 strength 1 seed 4", 1, 31,
         "\"seed\" is not an option of raise (radius, strength, falloff)"},
        {"raise 1 2 radius 1 strength 1 falloff steep", 1, 39, "falloff \"steep\" is none of constant, linear, smooth"},
        {"raise all radius 1 strength 1", 1, 11, "\"radius\" is not an option of raise all (strength)"},
        {"smooth 1 2 radius 1 strength 101", 1, 30, "strength 101 is outside 0..100"},
        {"noise 1 2 radius 1 strength 1", 1, 1, "noise needs a seed"},
        {"noise all strength 1 seed 4294967296", 1, 27, "seed 4294967296 is outside 0..4294967295"},
        {"flatten all strength 1", 1, 1, "flatten all needs a height"},
        {"set 1 2 radius 1 strength 5 height 3", 1, 18, "\"strength\" is not an option of set (radius, height)"},
        {"set 1 2 radius 1", 1, 1, "set needs a height"},
        {"set owner 256", 1, 11, "owner 256 is outside 0..255"},
        {"set model 128", 1, 11, "model 128 is outside -128..127"},
        {"set owner 1 2", 1, 13, "set owner takes nothing more, not \"2\""},
        {"add tank model 1 owner 1 at 1 1", 1, 5, "add places a unit or a building, not \"tank\""},
        {"add unit model 1 at 1 1", 1, 1, "add needs an owner"},
        {"add unit model 1 owner 1 at 1 256", 1, 31, "the object's z 256 is outside 0..255"},
        {"delete 3", 1, 8, "delete takes nothing more, not \"3\""},
        {"move 1 2", 1, 6, "move goes \"to X Z\" or \"by DX DZ\", not \"1\""},
        {"move by 1 -256", 1, 11, "the offset's z -256 is outside -255..255"},
        {"select", 1, 7, "the line ends where what to select (record, box, owner, kind, all, none) belongs"},
        {"select records 1 2000", 1, 18, "record 2000 is outside 0..1999"},
        {"select everything", 1, 8, "select takes record, box, owner, kind, all or none, not \"everything\""},
        {"select all 3", 1, 12, "select all takes nothing more, not \"3\""},
        {"symmetry eight", 1, 10, "symmetry \"eight\" is none of none, left-right, top-bottom, four, half-turn"},
        {"raise 1 2 radius 1 strength 99999999999999999999", 1, 29,
         "strength 99999999999999999999 is outside 0..65535"},
        {"raise 1 2 radius +1 strength 1", 1, 18, "radius must be a whole number, not \"+1\""},
        {"select records 00000000000000000000000000000000000000005000", 1, 16,
         "record 00000000000000000000000000000000... is outside 0..1999"},
        {"ra\x01se\"\\", 1, 1,
         "unknown operation \"ra\\x01se\\\"\\\\\" (raise, lower, flatten, smooth, noise, set, add, delete, move, "
         "select, symmetry)"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1, 1,
         "unknown operation \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" (raise, lower, flatten, smooth, noise, set, add, "
         "delete, move, select, symmetry)"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1, 1,
         "unknown operation \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (raise, lower, flatten, smooth, noise, set, add, "
         "delete, move, select, symmetry)"},
    };
    for (const Case& c : cases) {
        const ScriptFault fault = Fault(c.text);
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_EQ(fault.column, c.column) << c.text;
        EXPECT_EQ(fault.what, c.what) << c.text;
    }
}

TEST(ScriptReader, HugeCountsAreRefusedAtTheLineThatPassesTheLimit) {
    std::string many;
    for (std::size_t i = 0; i < kMostScriptCommands; ++i) {
        many += "select all\n";
    }
    EXPECT_EQ(Read(many).size(), kMostScriptCommands);
    ScriptFault fault = Fault(many + "select none\n");
    EXPECT_EQ(fault.line, static_cast<int>(kMostScriptCommands) + 1);
    EXPECT_EQ(fault.what, "a script holds at most 100000 commands");

    std::string records = "select records";
    for (int i = 0; i < 2000; ++i) {
        records += " 1";
    }
    EXPECT_EQ(Read(records).size(), 1u) << "2000 records are the most";
    records += " 1";
    fault = Fault(records);
    EXPECT_EQ(fault.column, static_cast<int>(records.size()));
    EXPECT_EQ(fault.what, "a selection names at most 2000 records");

    std::string stroke = "raise 1 1";
    for (std::size_t i = 1; i < BrushStroke::kMostDabs; ++i) {
        stroke += " then 1 1";
    }
    EXPECT_EQ(Read(stroke + " radius 0 strength 1").size(), 1u);
    EXPECT_EQ(Fault(stroke + " then 1 1 radius 0 strength 1").what, "a stroke has at most 100000 dabs");
    fault = Fault(stroke + " radius 0 strength 1\nraise 5 5 radius 0 strength 1\n");
    EXPECT_EQ(fault.line, 2);
    EXPECT_EQ(fault.what, "a script holds at most 100000 dabs");
}

TEST(ScriptReader, ARefusedPlacementIsAFaultOfItsLine) {
    test::Bytes file = test::EmptyLevelFile();
    for (int k = 0; k < 2000; ++k) {
        test::SetLevelRecord(file, k, 0, 2, 0, 1, 1);
    }
    Editor editor(Document(file));
    std::vector<ScriptLine> lines = Read("raise 1 1 radius 0 strength 1\n  add unit model 0 owner 0 at 3 3\n");
    ScriptFault fault;
    EXPECT_FALSE(RunScript(lines, editor, fault));
    EXPECT_EQ(fault.line, 2);
    EXPECT_EQ(fault.column, 3);
    EXPECT_EQ(fault.what, "no room: 1 record is needed and 0 of the 2000 are free (kind 0)");
}

TEST(ScriptWriter, WritesTheSymmetryAndSelectionEachStepUsed) {
    test::Bytes file = FlatLevel(10);
    test::SetLevelRecord(file, 4, 0, 1, 2, 9, 9);
    test::SetLevelRecord(file, 6, 0, 1, 2, 9, 9);
    Editor editor(Document(file));
    test::MustRunScript(editor,
                        "symmetry four\n"
                        "select owner 2\n"
                        "symmetry none\n"
                        "flatten 3 3 radius 1 strength 5\n"  // the target: the height the stroke starts on
                        "symmetry left-right\n"
                        "raise all strength 1\n"  // the whole map has no symmetry
                        "set owner 3\n"
                        "select owner 3\n"
                        "move by 1 1\n"  // the same records: no new selection line
                        "add unit model 1 owner 0 at 0 0\n"
                        "select none\n"
                        "delete\n");  // nothing selected: no step
    EXPECT_EQ(editor.Script(),
              "raise all strength 1\n"
              "select records 4 6\n"
              "set owner 3\n"
              "move by 1 1\n"
              "symmetry left-right\n"
              "add unit model 1 owner 0 at 0 0\n");
    EXPECT_EQ(editor.GetHistory().Size(), 4u) << "the flatten changed nothing on flat land";
    test::MustRunScript(editor, "flatten 3 3 radius 1 strength 5\nraise 3 3 radius 0 strength 1\n");
    test::MustRunScript(editor, "flatten 3 3 radius 1 strength 5\n");
    test::MustRunScript(editor, "raise all strength 1\nselect records 4\nset model 2\nselect records 6\nset model 3\n");
    EXPECT_EQ(editor.Script().substr(editor.Script().rfind("raise 3")),
              "raise 3 3 radius 0 strength 1 falloff constant\n"
              "flatten 3 3 radius 1 strength 5 falloff constant height 12\n"
              "raise all strength 1\n"  // and no symmetry line: the whole map has none
              "select records 4\n"
              "set model 2\n"
              "select records 6\n"
              "set model 3\n");
}

}  // namespace
}  // namespace brevane
