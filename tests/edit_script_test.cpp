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

// Reads text that is expected to be good. The check does not end the test when reading fails: it
// reports the fault's place and the caller still gets the vector, so callers that index into it
// check the size first or use at().
std::vector<ScriptLine> Read(const std::string& text) {
    std::vector<ScriptLine> lines;
    ScriptFault fault;
    EXPECT_TRUE(ReadScript(text, lines, fault)) << fault.line << ":" << fault.column << ": " << fault.what;
    return lines;
}

// Reads text that is expected to fail and hands back the fault. It also holds the reader to all or
// nothing: in "select all\rmove sideways" the first command is good, yet no line may be left in
// the vector once the second one fails.
ScriptFault Fault(const std::string& text) {
    std::vector<ScriptLine> lines;
    ScriptFault fault;
    EXPECT_FALSE(ReadScript(text, lines, fault)) << text;
    EXPECT_TRUE(lines.empty());
    return fault;
}

// Checks reader and writer against each other. The second text of a pair shows the writer's fixed
// order of options and the defaults it spells out: "falloff constant" for a brush, "tolerance 0"
// for a fill, "heights replace objects keep" for a paste. A turn or mirror that was not given
// stays unwritten. The extreme values, such as seed 4294967295 or model -128, would show a number
// squeezed into too small a type.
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
        {"copy box 12 21 10 20", "copy box 12 21 10 20"},
        {"cut box 0 0 127 127", "cut box 0 0 127 127"},
        {"paste at -127 127", "paste at -127 127 heights replace objects keep"},
        {"paste at 5 6 objects none mirror top-bottom heights max turn 270",
         "paste at 5 6 turn 270 mirror top-bottom heights max objects none"},
        {"paste castle.piece at 1 2 turn 90 heights add", "paste castle.piece at 1 2 turn 90 heights add objects keep"},
        {"paste at 1 2 turn 180 mirror left-right heights none",
         "paste at 1 2 turn 180 mirror left-right heights none objects keep"},
        {"fill 3 4 height 500", "fill 3 4 height 500 tolerance 0"},
        {"fill 127 0 tolerance 65535 height 0", "fill 127 0 height 0 tolerance 65535"},
        {"limit box 1 2 3 4", "limit box 1 2 3 4"},
        {"limit none", "limit none"},
        {"clipboard 2 1 heights 0 65535", "clipboard 2 1 heights 0 65535"},
        {"clipboard 1 2 heights 7 8 objects 1 -128 255 1 3 2 127 0 0 0",
         "clipboard 1 2 heights 7 8 objects 1 -128 255 1 3 2 127 0 0 0"},
    };
    for (const auto& [text, written] : cases) {
        const std::vector<ScriptLine> lines = Read(text);
        // Fatal, unlike the checks below it, because lines[0] would be out of bounds if the text
        // had not been read as one command.
        ASSERT_EQ(lines.size(), 1u) << text;
        // For example "lower 1 2 strength 5 radius 0" must come back as "lower 1 2 radius 0
        // strength 5 falloff constant": radius before strength, and the default falloff named.
        EXPECT_EQ(CommandLine(lines[0].command), written);
        // The written form must be its own written form, or a saved script would change each time
        // it is loaded and saved. If it cannot be read at all, at(0) throws and the test fails
        // instead of reading past the end of an empty vector.
        EXPECT_EQ(CommandLine(Read(written).at(0).command), written) << "and reads back the same";
    }
}

// Lines without a command give no entry but still count, so that positions match what an editor
// shows. The text mixes CRLF and LF, ends without a line end, and has one comment that touches the
// word before it.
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
    // A tab counts as one column, whatever width an editor gives it.
    EXPECT_EQ(lines[1].column, 2);
    EXPECT_EQ(lines[2].line, 6);
    // The # ends the word "four" although no space stands between them; otherwise the word would
    // be "four#no" and the line a fault.
    EXPECT_TRUE(std::holds_alternative<SymmetryChoice>(lines[1].command));
}

// text in UTF-16 of the byte order asked, after its byte-order mark: each
// byte of text one code unit.
std::string Utf16(const std::string& text, bool little) {
    // The mark's two bytes are the same code unit, U+FEFF, in either order, which is how a reader
    // can tell the order of the rest.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
        // The braces build a string of exactly two chars, zero byte included; appending a "\0"
        // literal would add nothing, since it ends at its first zero. A "d" becomes 64 00 in
        // little-endian order and 00 64 in big-endian. This is right for the ASCII used here, but
        // UTF-8 text beyond it would come out as one wrong unit per byte.
        bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
}

// One set of expected commands and positions serves all the cases, so a line end or an encoding
// that shifted a line or a column would show in the case that has it.
TEST(ScriptReader, ReadsTheTextAsEditorsSaveIt) {
    // The same three commands on lines 1, 3 and 4, each line end and
    // encoding as some editor saves it.
    const std::string lines[] = {"raise 1 2 radius 0 strength 3", "", "  delete", "symmetry four"};
    const auto joined = [&](const std::string& end) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + end;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", joined("\n")},
        {"CRLF", joined("\r\n")},
        {"CR alone", joined("\r")},
        {"UTF-8 with a byte-order mark, as Notepad saves it", "\xEF\xBB\xBF" + joined("\r\n")},
        {"UTF-16 LE, as Notepad's \"Unicode\"", Utf16(joined("\r\n"), true)},
        {"UTF-16 BE", Utf16(joined("\n"), false)},
    };
    for (const auto& c : cases) {
        const std::vector<ScriptLine> read = Read(c.text);
        // Stops at the first case with a wrong count, because the checks below index three
        // entries.
        ASSERT_EQ(read.size(), 3u) << c.name;
        EXPECT_EQ(CommandLine(read[0].command), "raise 1 2 radius 0 strength 3 falloff constant") << c.name;
        // The byte-order mark takes up no column: the first command is in column 1 with or without
        // it. The extra parentheses are needed because the preprocessor would split the macro's
        // argument at the commas inside the braces.
        EXPECT_EQ((std::pair{read[0].line, read[0].column}), (std::pair{1, 1})) << c.name;
        // Column 3 comes from two leading spaces. In UTF-16 they fill four bytes, so the column
        // counts characters of the decoded text and not bytes of the file.
        EXPECT_EQ((std::pair{read[1].line, read[1].column}), (std::pair{3, 3})) << c.name;
        EXPECT_EQ((std::pair{read[2].line, read[2].column}), (std::pair{4, 1})) << c.name;
    }
}

// Pins the exact wording as well as the place, so a new operation or option also changes the
// expected lists here. Each text gives one fault, the first the reader meets.
TEST(ScriptReader, NamesTheLineColumnAndWhatIsWrong) {
    struct Case {
        // Being a plain C string, a text ends at its first zero byte, so a case with a zero in it,
        // as most UTF-16 text has, would be cut short here.
        const char* text;
        int line, column;
        const char* what;
    };
    // The column points at the word that is wrong: in "raise 40 52 radius 70 strength 3" the 70
    // starts at 20. Where a word is missing at the end it is one past the text, 28 for the 27
    // characters of "raise 1 2 radius 1 strength". Where a needed option is absent it is the
    // command's first word. In "paste 3 4" the 3 is taken as a piece's name, so the fault is at
    // the 4, where "at" belongs. Literals are split before a "d" because a hex escape would take
    // that letter as one more digit.
    const Case cases[] = {
        {"rase 1 2", 1, 1,
         "unknown operation \"rase\" (raise, lower, flatten, smooth, noise, set, add, delete, move, select, symmetry, "
         "copy, cut, paste, fill, limit, clipboard)"},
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
         "select, symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1, 1,
         "unknown operation \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" (raise, lower, flatten, smooth, noise, set, add, "
         "delete, move, select, symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1, 1,
         "unknown operation \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (raise, lower, flatten, smooth, noise, set, add, "
         "delete, move, select, symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"copy 1 2 3 4", 1, 6, "copy takes \"box X0 Z0 X1 Z1\", not \"1\""},
        {"cut box 1 2 3 128", 1, 15, "the second corner's z 128 is outside 0..127"},
        {"copy box 1 2 3", 1, 15, "the line ends where the second corner's z belongs"},
        {"paste 3 4", 1, 9, "paste 3 needs \"at X Z\""},
        {"paste at -128 0", 1, 10, "the paste's x -128 is outside -127..127"},
        {"paste at 1 2 turn 45", 1, 19, "turn \"45\" is none of 90, 180, 270"},
        {"paste at 1 2 mirror both", 1, 21, "mirror \"both\" is none of left-right, top-bottom"},
        {"paste at 1 2 heights min", 1, 22, "heights \"min\" is none of replace, add, max, none"},
        {"paste at 1 2 objects all", 1, 22, "objects \"all\" is none of keep, none"},
        {"paste at 1 2 turn 90 turn 90", 1, 22, "turn is given twice"},
        {"paste at 1 2 rotate 90", 1, 14, "\"rotate\" is not an option of paste (turn, mirror, heights, objects)"},
        {"fill 1 2 tolerance 3", 1, 1, "fill needs a height"},
        {"fill 1 2 height 65536", 1, 17, "height 65536 is outside 0..65535"},
        {"limit box 0 0 1", 1, 16, "the line ends where the second corner's z belongs"},
        {"limit none 3", 1, 12, "limit none takes nothing more, not \"3\""},
        {"clipboard 2 1 heights 5", 1, 24, "the line ends where height belongs"},
        {"clipboard 0 1 heights", 1, 11, "the width 0 is outside 1..128"},
        {"clipboard 1 1 heights 5 6", 1, 25, "clipboard takes nothing more, not \"6\""},
        {"clipboard 1 1 heights 5 objects 3 0 0 0 0", 1, 33, "the object's kind 3 is outside 1..2"},
        {"clipboard 1 1 heights 5 objects 1 0 0 2 0", 1, 39, "the object's x 2 is outside 0..1"},
        {"clipboard 1 1 heights 5 objects 1 0 0 1", 1, 40, "the line ends where the object's z belongs"},
        // What cannot be seen in a word is shown, as in every text the tool reads.
        {"raise\xC2\xA0 1 2", 1, 1,
         "unknown operation \"raise\\u{00A0}\" (raise, lower, flatten, smooth, noise, set, add, delete, move, select, "
         "symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"select all\n\xEF\xBB\xBF"
         "delete",
         2, 1,
         "unknown operation \"\\u{FEFF}delete\" (raise, lower, flatten, smooth, noise, set, add, delete, move, "
         "select, symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"set owner 1\xFF", 1, 11, "owner must be a whole number, not \"1\\xFF\""},
        {"delete\x1b[2J", 1, 1,
         "unknown operation \"delete\\x1B[2J\" (raise, lower, flatten, smooth, noise, set, "
         "add, delete, move, select, symmetry, copy, cut, paste, fill, limit, clipboard)"},
        {"select all\rmove sideways", 2, 6, "move goes \"to X Z\" or \"by DX DZ\", not \"sideways\""},
        {"\xFF\xFE"
         "d",
         1, 1, "the UTF-16 text ends in an odd byte, half a code unit"},
    };
    for (const Case& c : cases) {
        // Fault itself checks that the text is refused and leaves no lines; what remains here is
        // the place and the words.
        const ScriptFault fault = Fault(c.text);
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_EQ(fault.column, c.column) << c.text;
        EXPECT_EQ(fault.what, c.what) << c.text;
    }
}

// Each limit is tried from both sides: exactly the most is read, one more is refused. The fault
// must be at the command or word that goes over, not at the start or the end of the script.
TEST(ScriptReader, HugeCountsAreRefusedAtTheLineThatPassesTheLimit) {
    std::string many;
    for (std::size_t i = 0; i < kMostScriptCommands; ++i) {
        many += "select all\n";
    }
    // The limit itself is still allowed, so a comparison that is off by one would fail here.
    EXPECT_EQ(Read(many).size(), kMostScriptCommands);
    ScriptFault fault = Fault(many + "select none\n");
    EXPECT_EQ(fault.line, static_cast<int>(kMostScriptCommands) + 1);
    EXPECT_EQ(fault.what, "a script holds at most 100000 commands");

    std::string records = "select records";
    for (int i = 0; i < 2000; ++i) {
        // The same record is named again and again: the limit counts the numbers written, not the
        // different records they name.
        records += " 1";
    }
    EXPECT_EQ(Read(records).size(), 1u) << "2000 records are the most";
    records += " 1";
    fault = Fault(records);
    // The text ends in the one-character word that goes over, so its column, counted from 1,
    // equals the length: 14 characters for "select records" and 2 for each of 2001 numbers make
    // 4016.
    EXPECT_EQ(fault.column, static_cast<int>(records.size()));
    EXPECT_EQ(fault.what, "a selection names at most 2000 records");

    std::string stroke = "raise 1 1";
    // Starts at 1 because "raise 1 1" already holds the first dab; the stroke then has exactly
    // kMostDabs of them.
    for (std::size_t i = 1; i < BrushStroke::kMostDabs; ++i) {
        stroke += " then 1 1";
    }
    EXPECT_EQ(Read(stroke + " radius 0 strength 1").size(), 1u);
    // One dab more in the same stroke meets the stroke's own limit, which has other words than the
    // script's limit below.
    EXPECT_EQ(Fault(stroke + " then 1 1 radius 0 strength 1").what, "a stroke has at most 100000 dabs");
    fault = Fault(stroke + " radius 0 strength 1\nraise 5 5 radius 0 strength 1\n");
    EXPECT_EQ(fault.line, 2);
    EXPECT_EQ(fault.what, "a script holds at most 100000 dabs");
}

// Some faults depend on the level and cannot be found by reading. The line and column kept with
// each command let a refusal while running be reported in the same way as a fault of the text.
TEST(ScriptReader, ARefusedPlacementIsAFaultOfItsLine) {
    test::Bytes file = test::EmptyLevelFile();
    for (int k = 0; k < 2000; ++k) {
        // Fills all 2000 records with a kind other than 0, since a record of kind 0 counts as
        // free. The placement then has nowhere to go.
        test::SetLevelRecord(file, k, 0, 2, 0, 1, 1);
    }
    Editor editor(Document(file));
    // Both lines read well. The first also runs, so the fault must name the second; its two
    // leading spaces make the column 3.
    std::vector<ScriptLine> lines = Read("raise 1 1 radius 0 strength 1\n  add unit model 0 owner 0 at 3 3\n");
    ScriptFault fault;
    EXPECT_FALSE(RunScript(lines, editor, fault));
    EXPECT_EQ(fault.line, 2);
    EXPECT_EQ(fault.column, 3);
    EXPECT_EQ(fault.what, "no room: 1 record is needed and 0 of the 2000 are free (kind 0)");
}

// The history writes only what its steps need. A symmetry or selection line appears just before
// the first step that depends on it, not where the user chose it, and choices that no step used
// are left out.
TEST(ScriptWriter, WritesTheSymmetryAndSelectionEachStepUsed) {
    test::Bytes file = FlatLevel(10);
    test::SetLevelRecord(file, 4, 0, 1, 2, 9, 9);
    test::SetLevelRecord(file, 6, 0, 1, 2, 9, 9);
    Editor editor(Document(file));
    // Symmetry four is replaced before any step uses it, so it must not appear. The selection by
    // owner is written as the record numbers it found, 4 and 6. After "set owner 3" a selection by
    // owner 3 finds those same two, which is why the move needs no line of its own.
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
    // "symmetry left-right" was chosen before "raise all" but is written only before the
    // placement, the first step it bears on.
    EXPECT_EQ(editor.Script(),
              "raise all strength 1\n"
              "select records 4 6\n"
              "set owner 3\n"
              "move by 1 1\n"
              "symmetry left-right\n"
              "add unit model 1 owner 0 at 0 0\n");
    // The four steps are the raise, the owner change, the move and the placement. A command that
    // changes nothing leaves no step behind, so undo has no empty stops.
    EXPECT_EQ(editor.GetHistory().Size(), 4u) << "the flatten changed nothing on flat land";
    // The land is level at 11 by now, so this flatten makes no step either; the raise then lifts
    // cell 3,3 to 12. Left-right is still in force from the first run and already written, so no
    // symmetry line comes before the raise.
    test::MustRunScript(editor, "flatten 3 3 radius 1 strength 5\nraise 3 3 radius 0 strength 1\n");
    // Given no height, the flatten takes the one where it starts: 10, plus 1 from "raise all",
    // plus 1 from the raise at 3 3. The script has to say "height 12" outright, so that a replay
    // does not depend on finding it again.
    test::MustRunScript(editor, "flatten 3 3 radius 1 strength 5\n");
    test::MustRunScript(editor, "raise all strength 1\nselect records 4\nset model 2\nselect records 6\nset model 3\n");
    // Cuts the script at its last stroke on 3 3, so that only what the later runs added is
    // compared. The search cannot stop at "raise all", which lacks the 3.
    EXPECT_EQ(editor.Script().substr(editor.Script().rfind("raise 3")),
              "raise 3 3 radius 0 strength 1 falloff constant\n"
              "flatten 3 3 radius 1 strength 5 falloff constant height 12\n"
              "raise all strength 1\n"  // and no symmetry line: the whole map has none
              "select records 4\n"
              "set model 2\n"
              "select records 6\n"
              "set model 3\n");
}

// A step's own lines, as a page keeps them one step at a time: the
// symmetry and selection lines it needs after the steps before it, whether
// those are applied or undone, and then its command.
TEST(ScriptWriter, EachStepHasItsOwnPartOfTheScript) {
    test::Bytes file = FlatLevel(10);
    test::SetLevelRecord(file, 4, 0, 1, 2, 9, 9);
    test::SetLevelRecord(file, 6, 0, 1, 2, 9, 9);
    Editor editor(Document(file));
    test::MustRunScript(editor,
                        "symmetry left-right\n"
                        "raise 1 2 radius 0 strength 5\n"
                        "raise 3 2 radius 0 strength 5\n"
                        "raise all strength 1\n"
                        "select owner 2\n"
                        "set owner 3\n"
                        "move by 1 1\n"
                        "select records 6\n"
                        "set model 4\n"
                        "symmetry none\n"
                        "add building model 1 owner 0 at 7 7\n");
    // One entry for each step. A choice is written with the step that first needs it and not
    // repeated: the second raise relies on the first one's symmetry line, and the move on the
    // selection line of "set owner 3".
    const std::vector<std::string> expected = {
        "symmetry left-right\nraise 1 2 radius 0 strength 5 falloff constant\n",
        "raise 3 2 radius 0 strength 5 falloff constant\n",
        "raise all strength 1\n",
        "select records 4 6\nset owner 3\n",
        "move by 1 1\n",
        "select records 6\nset model 4\n",
        "symmetry none\nadd building model 1 owner 0 at 7 7\n",
    };
    const History& history = editor.GetHistory();
    // Fatal, so that a wrong number of steps is reported once and not again for each entry.
    ASSERT_EQ(history.Size(), expected.size());
    std::string joined;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history.StepLines(i), expected[i]) << "step " << i;
        joined += expected[i];
    }
    // The whole script is nothing more than the parts in order, so a page that stores parts can
    // join them without asking for the script.
    EXPECT_EQ(editor.Script(), joined);
    // An index past the last step gives an empty text, not an error.
    EXPECT_EQ(history.StepLines(expected.size()), "") << "no such step";

    // Undone steps keep their lines; a new step after them is written after the applied ones.
    ASSERT_TRUE(editor.JumpTo(4));
    // Four steps stay applied, so step 5 is now among the undone ones and must still give the
    // lines it had.
    EXPECT_EQ(history.StepLines(5), expected[5]);
    // The first new step takes the place of the undone steps. Its selection line is needed because
    // the steps still applied leave records 4 and 6 selected, not 4 alone.
    test::MustRunScript(editor, "select records 4\nset kind 2\nraise 9 9 radius 0 strength 1\n");
    EXPECT_EQ(history.StepLines(4), "select records 4\nset kind 2\n");
    EXPECT_EQ(history.StepLines(5), "symmetry none\nraise 9 9 radius 0 strength 1 falloff constant\n")
        << "the applied steps before it leave left-right in force, the undone placement's none is gone";
    // Counts the steps ever made, seven from the first script and two from the second. Undoing or
    // replacing steps does not lower it, so it differs from Size().
    EXPECT_EQ(history.Pushed(), 9u);
}

// The clipboard a paste took is written before it where the lines so far
// leave another: a copy of its box where the level there is as it was when
// copied, else the clipboard whole. The limit and symmetry of pastes, fills
// and cuts as for brushes.
TEST(ScriptWriter, WritesTheClipboardLimitAndSymmetryEachPasteUsed) {
    test::Bytes file = FlatLevel(10);
    // A height unlike the flat land's makes the copied piece recognisable and keeps this cell out
    // of the later fill, which takes only cells of the starting height because its tolerance is 0.
    test::SetLevelHeight(file, 1, 1, 300);
    test::SetLevelRecord(file, 4, 7, 1, 2, 3, 2);  // on cell 1,1
    Editor editor(Document(file));
    // The second copy takes cell 1,1 at 300 + 5 = 305, and the raise after it brings the level to
    // 310. Copying the box again would then give 310, so the last paste can only be written with
    // the clipboard in full.
    test::MustRunScript(editor,
                        "copy box 0 0 1 1\n"
                        "raise 50 50 radius 0 strength 1\n"  // elsewhere: a copy of 0 0 1 1 gives the clipboard again
                        "paste at 20 20\n"
                        "paste at 30 20\n"  // the same clipboard: no line before it
                        "limit box 0 0 63 127\n"
                        "symmetry left-right\n"
                        "cut box 20 20 21 21\n"  // the cut's clipboard comes with its line
                        "paste at 40 40 turn 90\n"
                        "fill 0 0 height 9\n"
                        "raise 1 1 radius 0 strength 5\n"  // the copied cells change
                        "copy box 0 0 1 1\n"
                        "raise 1 1 radius 0 strength 5\n"
                        "limit none\n"
                        "symmetry none\n"
                        "paste at 60 60 objects none\n");
    const std::string script = editor.Script();
    // The copy moves down to the paste that first needs it, past the raise that left its box
    // alone. The cut needs the limit but gets no symmetry line, though left-right was in force:
    // that line waits for the next paste. In the full clipboard, 9 9 9 305 are the filled cells
    // and the raised one, and 1 7 2 3 2 is the object's kind, model, owner, x and z.
    EXPECT_EQ(script,
              "raise 50 50 radius 0 strength 1 falloff constant\n"
              "copy box 0 0 1 1\n"
              "paste at 20 20 heights replace objects keep\n"
              "paste at 30 20 heights replace objects keep\n"
              "limit box 0 0 63 127\n"
              "cut box 20 20 21 21\n"
              "symmetry left-right\n"
              "paste at 40 40 turn 90 heights replace objects keep\n"
              "fill 0 0 height 9 tolerance 0\n"
              "raise 1 1 radius 0 strength 5 falloff constant\n"
              "raise 1 1 radius 0 strength 5 falloff constant\n"
              "symmetry none\n"  // before a step: its symmetry, limit and clipboard in that order
              "limit none\n"
              "clipboard 2 2 heights 9 9 9 305 objects 1 7 2 3 2\n"
              "paste at 60 60 heights replace objects none\n");
    // Starts from the same file and not from the edited level, since a script tells only the
    // changes.
    Editor replay(Document(file));
    test::MustRunScript(replay, script);
    // Comparing the whole file's bytes also catches an object that landed in another record, which
    // a look at the map would not show.
    EXPECT_EQ(replay.Document().Bytes(), editor.Document().Bytes());
    EXPECT_EQ(replay.Script(), script) << "and writes itself again";
    // Each step's own lines carry the clipboard, limit and symmetry it needs
    // after the steps before it, so that kept one at a time they join to it.
    std::string joined;
    for (std::size_t i = 0; i < editor.GetHistory().Size(); ++i) {
        joined += editor.GetHistory().StepLines(i);
    }
    EXPECT_EQ(joined, script);
}

// Two clipboards whose source the script cannot name directly: one comes from a level the script
// never sees, the other from a cut that is no longer a step.
TEST(ScriptWriter, AClipboardFromAnotherLevelOrAnUndoneCutReplaysToTheSameBytes) {
    test::Bytes other = FlatLevel(40);
    test::SetLevelRecord(other, 0, -3, 2, 1, 1, 0);
    Editor from(Document(other));
    // Takes three cells in a row with the building on the first. The copy has to run before the
    // clipboard is dereferenced below.
    test::MustRunScript(from, "copy box 0 0 2 0\n");
    const test::Bytes file = FlatLevel(10);
    Editor editor(Document(file));
    std::string problem;
    // The same box in this level has height 10 and not 40, so a copy line would give another piece
    // and the writer has to spell the clipboard out.
    ASSERT_TRUE(editor.SetClipboard(*from.Clipboard(), problem)) << problem;
    test::MustRunScript(editor, "paste at 5 5\ncut box 5 5 6 5\n");
    // Undo puts the cut cells back but leaves the cut's piece on the clipboard, so the next paste
    // uses those two cells and not the three from the other level.
    ASSERT_TRUE(editor.Undo());
    test::MustRunScript(editor, "paste at 9 9 mirror left-right\n");
    // The undone cut has no line, but its box holds again what was cut from it, so a copy of the
    // same box gives the same piece in far fewer words than the full contents.
    EXPECT_EQ(editor.Script(),
              "clipboard 3 1 heights 40 40 40 objects 2 -3 1 1 0\n"
              "paste at 5 5 heights replace objects keep\n"
              "copy box 5 5 6 5\n"  // the cut was undone: the cells are as they were
              "paste at 9 9 mirror left-right heights replace objects keep\n");
    Editor replay(Document(file));
    test::MustRunScript(replay, editor.Script());
    EXPECT_EQ(replay.Document().Bytes(), editor.Document().Bytes());
    // The clipboard is the cut's 2 x 1 piece, mirrored: its building at 1,0
    // stands at 2 * 2 - 1 - 1 = 2,0, map 20,18.
    EXPECT_EQ(replay.Document().Record(1), (LevelRecord{-3, 2, 1, 20, 18}));
}

}  // namespace
}  // namespace brevane
