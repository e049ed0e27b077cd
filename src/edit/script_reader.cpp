/*
 * Reads an editing script into commands and runs them on an editor. ReadScript decodes the text,
 * goes through it line by line and gives each line that has words to a LineReader; ReadCommand
 * picks a reader by the first word, and that reader takes the rest of the line. A problem anywhere
 * in a line is thrown as a Fault with its column, and ReadScript adds the line number and returns
 * it. Reading and running are apart, so a script with a faulty line changes nothing, while
 * RunScript can stop halfway.
 */
#include "edit/script_reader.h"

#include <charconv>
#include <optional>

#include "data/file_text.h"
#include "data/quoted.h"
#include "edit/editor.h"
#include "edit/script_words.h"

namespace brevane {

namespace {

// The text is a view into the line being read, so a command that keeps a word must copy it, as
// ReadPaste does with a piece's name. Columns count bytes from 1.
struct Word {
    std::string_view text;
    int column = 0;
};

// A word in a message, as every text the tool reads is shown: what cannot
// be seen escaped, cut short so that a message stays one line of sane length
// whatever the text (the length untold: a list follows many of them).
constexpr std::size_t kMostShown = 32;

// The qualifier is needed: a plain Quoted would find this one-argument function, which hides the
// one of the enclosing namespace.
std::string Quoted(std::string_view word) { return brevane::Quoted(word, kMostShown, false); }

// A word that is known to show as it is (a number's digits, an option's
// name), cut as a quoted word is.
std::string Shown(std::string_view plain) {
    return plain.size() > kMostShown ? std::string(plain.substr(0, kMostShown)) + "..." : std::string(plain);
}

// A fault of the line being read; thrown from deep in the reading of a line
// and caught once per script.
struct Fault {
    int column;
    std::string what;
};

// The words of one line, read one at a time, so that a line of any length
// costs no more memory than the words its command takes. Words are apart by
// spaces or tabs; "#" begins a comment.
class LineReader {
public:
    // Reads ahead by one word, so that AtEnd, Peek and Next can answer without moving. The members
    // below have their initial values by the time Advance runs.
    explicit LineReader(std::string_view line) : line_(line) { Advance(); }

    bool AtEnd() const { return !has_word_; }
    // Only meaningful while AtEnd is false: at the end of the line word_ still holds the last word
    // taken.
    const Word& Peek() const { return word_; }
    // Where the next word stands, or just past the last when there is none.
    int Column() const { return has_word_ ? word_.column : end_column_; }
    // Takes the next word only if it is exactly this one; otherwise the word stays for the next
    // caller. The optional parts of a command are told apart this way.
    bool Next(std::string_view word) {
        if (has_word_ && word_.text == word) {
            Advance();
            return true;
        }
        return false;
    }
    // Takes the next word whatever it is. The parameter only names, for the message, what was
    // expected when the line has ended.
    Word Take(const std::string& what) {
        if (!has_word_) {
            throw Fault{end_column_, "the line ends where " + what + " belongs"};
        }
        // Copied before Advance puts the following word in its place.
        const Word word = word_;
        Advance();
        return word;
    }
    long long Number(const std::string& what, long long lowest, long long highest) {
        const Word word = Take(what);
        long long value = 0;
        const char* first = word.text.data();
        const char* last = first + word.text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must fill the whole word: "12a" stops at the a and is refused, and so is
        // "+5", since from_chars takes a minus but no plus.
        if (error == std::errc::invalid_argument || end != last) {
            throw Fault{word.column, what + " must be a whole number, not " + Quoted(word.text)};
        }
        // Digits too many for a long long leave value at 0, which might lie in the range, so the
        // error is tested as well. By now the word is known to be digits with perhaps a minus, so
        // Shown can print it without escapes.
        if (error == std::errc::result_out_of_range || value < lowest || value > highest) {
            throw Fault{word.column, what + " " + Shown(word.text) + " is outside " + std::to_string(lowest) + ".." +
                                         std::to_string(highest)};
        }
        return value;
    }
    int Int(const std::string& what, int lowest, int highest) {
        // The cast loses nothing, since both limits are ints and Number has held the value to
        // them.
        return static_cast<int>(Number(what, lowest, highest));
    }
    MapPoint Point(const std::string& what, int lowest, int highest) {
        const int x = Int(what + " x", lowest, highest);
        return {x, Int(what + " z", lowest, highest)};
    }
    // Called when a command has all it takes, so that surplus words are reported and not silently
    // dropped.
    void End(const std::string& command) {
        if (has_word_) {
            throw Fault{word_.column, command + " takes nothing more, not " + Quoted(word_.text)};
        }
    }

private:
    static bool Blank(char c) { return c == ' ' || c == '\t'; }

    void Advance() {
        while (position_ < line_.size() && Blank(line_[position_])) {
            ++position_;
        }
        // The end is the line's end or a "#", even one that touches a word: "5#note" is the word 5
        // and a comment. In "add # x" the end column is 5, where the "#" stands.
        if (position_ >= line_.size() || line_[position_] == '#') {
            has_word_ = false;
            end_column_ = static_cast<int>(position_ + 1);
            position_ = line_.size();
            return;
        }
        // With two leading spaces the word starts at index 2 and its column is 3.
        const std::size_t start = position_;
        while (position_ < line_.size() && !Blank(line_[position_]) && line_[position_] != '#') {
            ++position_;
        }
        word_ = {line_.substr(start, position_ - start), static_cast<int>(start + 1)};
        has_word_ = true;
    }

    std::string_view line_;
    std::size_t position_ = 0;
    Word word_;
    bool has_word_ = false;
    int end_column_ = 1;
};

// The options of a brush, each word once and in any order.
struct BrushOptions {
    // Empty means not given, which a plain 0 could not tell: radius 0, strength 0 and seed 0 are
    // values a script may write.
    std::optional<int> radius, strength, height;
    std::optional<Falloff> falloff;
    std::optional<std::uint32_t> seed;
};

// The list serves twice, as the text of a message and as what Allows searches, so its words must
// stay parted by a comma and one space. A whole-map stroke has neither radius nor falloff.
const char* OptionsOf(BrushTool tool, bool whole_map) {
    switch (tool) {
        case BrushTool::flatten:
            return whole_map ? "strength, height" : "radius, strength, falloff, height";
        case BrushTool::noise:
            return whole_map ? "strength, seed" : "radius, strength, falloff, seed";
        case BrushTool::set:
            return whole_map ? "height" : "radius, height";
        default:
            return whole_map ? "strength" : "radius, strength, falloff";
    }
}

// Whether word is one of the words of allowed, a list like "radius, strength".
bool Allows(std::string_view allowed, std::string_view word) {
    // Compares whole words, so "rad" does not match "radius". In "strength, seed" the first word
    // ends at 8, the next starts at 10 and ends at 14, and start becomes 16, which ends the loop.
    for (std::size_t start = 0; start < allowed.size();) {
        std::size_t end = allowed.find(", ", start);
        end = end == std::string_view::npos ? allowed.size() : end;
        if (allowed.substr(start, end - start) == word) {
            return true;
        }
        start = end + 2;
    }
    return false;
}

// Reads "all" or one or more dabs joined by "then", followed by the options in any order. The verb
// is passed only for its column, where a missing option is reported.
BrushStroke ReadBrush(BrushTool tool, const Word& verb, LineReader& in) {
    BrushStroke b;
    b.tool = tool;
    const std::string name = ToolWord(tool);
    if (in.Next("all")) {
        b.whole_map = true;
    } else {
        do {
            // Tested before the point is read, so the list never passes the limit. The "then" is
            // already taken, so the column is that of the word after it.
            if (b.dabs.size() >= BrushStroke::kMostDabs) {
                throw Fault{in.Column(), "a stroke has at most " + std::to_string(BrushStroke::kMostDabs) + " dabs"};
            }
            b.dabs.push_back(in.Point("the dab's", 0, kLevelSide - 1));
        } while (in.Next("then"));
    }
    const std::string allowed = OptionsOf(tool, b.whole_map);
    BrushOptions o;
    while (!in.AtEnd()) {
        const Word word = in.Take("an option");
        // Runs before the option's value is read, so a repeated or unsuitable option is reported
        // at its own name and not at its value. An option that some other tool takes, such as seed
        // for flatten, gets this far and is stopped by Allows.
        const auto once = [&](bool given) {
            if (given) {
                throw Fault{word.column, Shown(word.text) + " is given twice"};
            }
            if (!Allows(allowed, word.text)) {
                throw Fault{word.column, Quoted(word.text) + " is not an option of " + name +
                                             (b.whole_map ? " all" : "") + " (" + allowed + ")"};
            }
        };
        if (word.text == "radius") {
            once(o.radius.has_value());
            o.radius = in.Int("radius", 0, BrushStroke::kMostRadius);
        } else if (word.text == "strength") {
            once(o.strength.has_value());
            // Smoothing has a limit of its own, 100; the other tools share the general one.
            o.strength = in.Int("strength", 0, tool == BrushTool::smooth ? 100 : BrushStroke::kMostStrength);
        } else if (word.text == "height") {
            once(o.height.has_value());
            o.height = in.Int("height", 0, 65535);
        } else if (word.text == "seed") {
            once(o.seed.has_value());
            // Uses Number and not Int, because the highest seed, 4294967295, does not fit the int
            // limits.
            o.seed = static_cast<std::uint32_t>(in.Number("seed", 0, 4294967295LL));
        } else if (word.text == "falloff") {
            once(o.falloff.has_value());
            const Word w = in.Take("the falloff");
            o.falloff = FalloffOfWord(w.text);
            if (!o.falloff) {
                throw Fault{w.column, "falloff " + Quoted(w.text) + " is none of " + FalloffWords()};
            }
        } else {
            throw Fault{word.column, Quoted(word.text) + " is not an option of " + name + (b.whole_map ? " all" : "") +
                                         " (" + allowed + ")"};
        }
    }
    const auto need = [&](bool given, const char* what) {
        if (!given) {
            throw Fault{verb.column, name + (b.whole_map ? " all" : "") + " needs a " + what};
        }
    };
    if (!b.whole_map) {
        need(o.radius.has_value(), "radius");
    }
    if (tool != BrushTool::set) {
        need(o.strength.has_value(), "strength");
    }
    // A flatten with dabs may leave the height out; a flatten of the whole map may not.
    if (tool == BrushTool::set || (tool == BrushTool::flatten && b.whole_map)) {
        need(o.height.has_value(), "height");
    }
    if (tool == BrushTool::noise) {
        need(o.seed.has_value(), "seed");
    }
    b.radius = o.radius.value_or(0);
    b.strength = o.strength.value_or(0);
    // -1 marks a height left out. It cannot be mistaken for a given one, since the script's
    // heights are 0..65535.
    b.height = o.height.value_or(-1);
    b.falloff = o.falloff.value_or(Falloff::constant);
    b.seed = o.seed.value_or(0);
    return b;
}

// The model, the owner and the place may come in any order, but all three must be there.
Placement ReadPlacement(const Word& verb, LineReader& in) {
    Placement p;
    const Word what = in.Take("unit or building");
    if (what.text != "unit" && what.text != "building") {
        throw Fault{what.column, "add places a unit or a building, not " + Quoted(what.text)};
    }
    p.building = what.text == "building";
    bool model = false, owner = false, at = false;
    while (!in.AtEnd()) {
        const Word word = in.Take("an option");
        // Points to the flag of the option named, or is null for an unknown word, so the tests for
        // unknown and for repeated options are written once.
        bool* given = word.text == "model" ? &model : word.text == "owner" ? &owner : word.text == "at" ? &at : nullptr;
        if (given == nullptr) {
            throw Fault{word.column, Quoted(word.text) + " is not an option of add (model, owner, at)"};
        }
        if (*given) {
            throw Fault{word.column, std::string(word.text) + " is given twice"};
        }
        *given = true;
        if (word.text == "model") {
            p.model = in.Int("model", -128, 127);
        } else if (word.text == "owner") {
            p.owner = in.Int("owner", 0, 255);
        } else {
            // Objects' places go up to 255 where a dab's stop at kLevelSide - 1, because they
            // count half cells: 255 halved is cell 127.
            p.at = in.Point("the object's", 0, 255);
        }
    }
    // Reports the first one missing in this order, at the verb, since an absent option has no
    // column of its own.
    for (const auto& [given, option] : {std::pair{model, "a model"}, {owner, "an owner"}, {at, "a place (at X Z)"}}) {
        if (!given) {
            throw Fault{verb.column, std::string("add needs ") + option};
        }
    }
    return p;
}

ObjectChange ReadMove(LineReader& in) {
    ObjectChange c;
    if (in.Next("to")) {
        c.what = ObjectChange::What::move_to;
        c.to = in.Point("the place's", 0, 255);
    } else if (in.Next("by")) {
        c.what = ObjectChange::What::move_by;
        // Offsets of up to 255 either way reach from any place in 0..255 to any other.
        c.to = in.Point("the offset's", -255, 255);
    } else {
        const int column = in.Column();
        // Peek is used only when a word is left; at the end it would show a word already taken.
        throw Fault{column, in.AtEnd() ? "move needs \"to X Z\" or \"by DX DZ\""
                                       : "move goes \"to X Z\" or \"by DX DZ\", not " + Quoted(in.Peek().text)};
    }
    in.End("move");
    return c;
}

Selecting ReadSelect(LineReader& in) {
    Selecting s;
    const Word how = in.Take("what to select (record, box, owner, kind, all, none)");
    if (how.text == "record" || how.text == "records") {
        s.by = Selecting::By::records;
        // Every word up to the end of the line must be a record number, and at least one is
        // needed. A number given twice is kept twice.
        do {
            if (s.records.size() >= kLevelRecordCount) {
                throw Fault{in.Column(), "a selection names at most " + std::to_string(kLevelRecordCount) + " records"};
            }
            s.records.push_back(static_cast<std::uint16_t>(in.Int("record", 0, kLevelRecordCount - 1)));
        } while (!in.AtEnd());
    } else if (how.text == "box") {
        s.by = Selecting::By::box;
        // These corners are places of objects, 0..255, unlike those of ReadBox, which are cells.
        s.from = in.Point("the first corner's", 0, 255);
        s.to = in.Point("the second corner's", 0, 255);
    } else if (how.text == "owner") {
        s.by = Selecting::By::owner;
        s.value = in.Int("owner", 0, 255);
    } else if (how.text == "kind") {
        s.by = Selecting::By::kind;
        s.value = in.Int("kind", 0, 255);
    } else if (how.text == "all") {
        s.by = Selecting::By::all;
    } else if (how.text == "none") {
        s.by = Selecting::By::none;
    } else {
        throw Fault{how.column, "select takes record, box, owner, kind, all or none, not " + Quoted(how.text)};
    }
    in.End("select " + std::string(how.text));
    return s;
}

// The command's name serves only the messages. The corners may come in either order, since CellBox
// sorts them when asked for its sides.
CellBox ReadBox(LineReader& in, const std::string& command) {
    const Word box = in.Take("\"box X0 Z0 X1 Z1\"");
    if (box.text != "box") {
        throw Fault{box.column, command + " takes \"box X0 Z0 X1 Z1\", not " + Quoted(box.text)};
    }
    CellBox b;
    b.from = in.Point("the first corner's", 0, kLevelSide - 1);
    b.to = in.Point("the second corner's", 0, kLevelSide - 1);
    in.End(command + " box");
    return b;
}

Pasting ReadPaste(LineReader& in) {
    Pasting p;
    const Word first = in.Take("\"at X Z\" or the name of a piece");
    // A first word "at" is read as the start of the place, so a piece cannot be named "at" here.
    // Without a name the piece field keeps its default.
    if (first.text != "at") {
        p.piece = std::string(first.text);
        if (!in.Next("at")) {
            throw Fault{in.Column(), "paste " + Shown(first.text) + " needs \"at X Z\""};
        }
    }
    // Negative coordinates are allowed here, unlike for a fill or a box, so that a paste can start
    // beyond the left or top edge of the map.
    p.at = in.Point("the paste's", -(kLevelSide - 1), kLevelSide - 1);
    bool turn = false, mirror = false, heights = false, objects = false;
    while (!in.AtEnd()) {
        const Word word = in.Take("an option");
        bool* given = word.text == "turn"      ? &turn
                      : word.text == "mirror"  ? &mirror
                      : word.text == "heights" ? &heights
                      : word.text == "objects" ? &objects
                                               : nullptr;
        if (given == nullptr) {
            throw Fault{word.column, Quoted(word.text) + " is not an option of paste (turn, mirror, heights, objects)"};
        }
        if (*given) {
            throw Fault{word.column, std::string(word.text) + " is given twice"};
        }
        *given = true;
        // Each of the four options has exactly one value, so it is taken here before the option is
        // looked at. Options left out keep the defaults of Pasting.
        const Word value = in.Take("the " + std::string(word.text));
        if (word.text == "turn") {
            if (value.text != "90" && value.text != "180" && value.text != "270") {
                throw Fault{value.column, "turn " + Quoted(value.text) + " is none of 90, 180, 270"};
            }
            // Kept as a number of clockwise quarter turns, as TurnPiece counts them: 270 becomes
            // 3.
            p.turn = value.text == "90" ? 1 : value.text == "180" ? 2 : 3;
        } else if (word.text == "mirror") {
            const std::optional<Mirror> m = MirrorOfWord(value.text);
            if (!m) {
                throw Fault{value.column, "mirror " + Quoted(value.text) + " is none of " + MirrorWords()};
            }
            p.mirror = *m;
        } else if (word.text == "heights") {
            const std::optional<PasteHeights> h = PasteHeightsOfWord(value.text);
            if (!h) {
                throw Fault{value.column, "heights " + Quoted(value.text) + " is none of " + PasteHeightsWords()};
            }
            p.heights = *h;
        } else {
            if (value.text != "keep" && value.text != "none") {
                throw Fault{value.column, "objects " + Quoted(value.text) + " is none of keep, none"};
            }
            p.objects = value.text == "keep";
        }
    }
    return p;
}

Filling ReadFill(const Word& verb, LineReader& in) {
    Filling f;
    f.at = in.Point("the fill's", 0, kLevelSide - 1);
    bool height = false, tolerance = false;
    while (!in.AtEnd()) {
        const Word word = in.Take("an option");
        bool* given = word.text == "height" ? &height : word.text == "tolerance" ? &tolerance : nullptr;
        if (given == nullptr) {
            throw Fault{word.column, Quoted(word.text) + " is not an option of fill (height, tolerance)"};
        }
        if (*given) {
            throw Fault{word.column, std::string(word.text) + " is given twice"};
        }
        *given = true;
        (word.text == "height" ? f.height : f.tolerance) = in.Int(std::string(word.text), 0, 65535);
    }
    // Only the height is required; without a tolerance the default of Filling stays.
    if (!height) {
        throw Fault{verb.column, "fill needs a height"};
    }
    return f;
}

ClipboardSetting ReadClipboard(LineReader& in) {
    Piece piece;
    piece.width = in.Int("the width", 1, Piece::kMostSide);
    piece.height = in.Int("the height", 1, Piece::kMostSide);
    const Word heights = in.Take("\"heights\"");
    if (heights.text != "heights") {
        throw Fault{heights.column, "the clipboard's heights begin with \"heights\", not " + Quoted(heights.text)};
    }
    const auto cells = static_cast<std::size_t>(piece.width * piece.height);
    piece.heights.reserve(cells);
    // Takes exactly one height per cell. If the line is too short, Take reports where it ends; a
    // height too many is left for End to refuse.
    while (piece.heights.size() < cells) {
        piece.heights.push_back(static_cast<std::uint16_t>(in.Int("height", 0, 65535)));
    }
    if (in.Next("objects")) {
        do {
            if (piece.objects.size() >= Piece::kMostObjects) {
                throw Fault{in.Column(),
                            "a clipboard holds at most " + std::to_string(Piece::kMostObjects) + " objects"};
            }
            PieceObject o;
            // The five numbers go in the order of the fields, and their ranges are those
            // CheckPiece demands, so a piece read here needs no check afterwards.
            o.kind = static_cast<std::uint8_t>(in.Int("the object's kind", kKindUnit, kKindBuilding));
            o.model = static_cast<std::int8_t>(in.Int("the object's model", -128, 127));
            o.owner = static_cast<std::uint8_t>(in.Int("the object's owner", 0, 255));
            o.x = static_cast<std::uint8_t>(in.Int("the object's x", 0, 2 * piece.width - 1));
            o.z = static_cast<std::uint8_t>(in.Int("the object's z", 0, 2 * piece.height - 1));
            piece.objects.push_back(o);
        } while (!in.AtEnd());
    }
    in.End("clipboard");
    // The piece is shared and const, so copies of the command point to the same heights and
    // objects instead of repeating them.
    return ClipboardSetting{std::make_shared<const Piece>(std::move(piece))};
}

Command ReadRegionCommand(const Word& verb, LineReader& in) {
    if (verb.text == "copy" || verb.text == "cut") {
        return Copying{ReadBox(in, std::string(verb.text)), verb.text == "cut"};
    }
    if (verb.text == "paste") {
        return ReadPaste(in);
    }
    if (verb.text == "fill") {
        return ReadFill(verb, in);
    }
    if (verb.text == "limit") {
        // "none" gives a default Limiting, so its meaning rests on the defaults of that type.
        if (in.Next("none")) {
            in.End("limit none");
            return Limiting{};
        }
        return Limiting{false, ReadBox(in, "limit")};
    }
    if (verb.text == "clipboard") {
        return ReadClipboard(in);
    }
    // The last reader in the chain, so an unknown word ends here. The list in the message is
    // written by hand: a new operation has to be added to it.
    throw Fault{verb.column, "unknown operation " + Quoted(verb.text) +
                                 " (raise, lower, flatten, smooth, noise, set, add, delete, move, select, symmetry, "
                                 "copy, cut, paste, fill, limit, clipboard)"};
}

// Brush words are tried first. The forms of "set" below are therefore reached only as long as
// ToolOfWord knows no tool by that word.
Command ReadCommand(const Word& verb, LineReader& in) {
    if (const std::optional<BrushTool> tool = ToolOfWord(verb.text)) {
        return ReadBrush(*tool, verb, in);
    }
    if (verb.text == "set") {
        // "set" has two meanings, told apart by the word after it: "set owner 3" changes objects,
        // while "set 3 4 radius 2 height 100" is a brush stroke. Next leaves a word that does not
        // match, so ReadBrush still finds its first coordinate.
        for (const auto& [word, what] : {std::pair{"owner", ObjectChange::What::owner},
                                         {"kind", ObjectChange::What::kind},
                                         {"model", ObjectChange::What::model}}) {
            if (in.Next(word)) {
                ObjectChange c;
                c.what = what;
                // The model is a signed byte, the owner and the kind are unsigned ones.
                c.value = what == ObjectChange::What::model ? in.Int("model", -128, 127) : in.Int(word, 0, 255);
                in.End(std::string("set ") + word);
                return c;
            }
        }
        return ReadBrush(BrushTool::set, verb, in);
    }
    if (verb.text == "add") {
        return ReadPlacement(verb, in);
    }
    if (verb.text == "delete") {
        in.End("delete");
        // Deleting is what a default ObjectChange stands for, so nothing is filled in.
        return ObjectChange{};
    }
    if (verb.text == "move") {
        return ReadMove(in);
    }
    if (verb.text == "select") {
        return ReadSelect(in);
    }
    if (verb.text == "symmetry") {
        const Word word = in.Take(std::string("the symmetry (") + SymmetryWords() + ")");
        const std::optional<Symmetry> symmetry = SymmetryOfWord(word.text);
        if (!symmetry) {
            throw Fault{word.column, "symmetry " + Quoted(word.text) + " is none of " + SymmetryWords()};
        }
        in.End("symmetry");
        return SymmetryChoice{*symmetry};
    }
    return ReadRegionCommand(verb, in);
}

}  // namespace

Expected<std::vector<ScriptLine>, ScriptFault> ReadScript(std::string_view bytes) {
    std::vector<ScriptLine> lines;
    std::string storage;
    DecodedText decoded;
    TextProblem problem;
    if (!DecodeText(bytes, storage, decoded, problem)) {
        return Unexpected(ScriptFault{problem.line, problem.column, problem.what});
    }
    // Totals over the whole script. ReadBrush and ReadClipboard limit one line at a time; these
    // limit the sum, which many lines could otherwise drive up.
    std::size_t dabs = 0;
    std::size_t clipboard_values = 0;
    TextLines text(decoded.text);
    std::string_view line;
    while (text.Next(line)) {
        // Asked of the text and not counted from lines, which leaves out the blank and comment
        // lines skipped below.
        const int number = text.Number();
        LineReader in(line);
        if (in.AtEnd()) {
            continue;
        }
        // Stands outside the try because it cannot throw: AtEnd has just shown that there is a
        // word.
        const Word verb = in.Take("the operation");
        try {
            if (lines.size() >= kMostScriptCommands) {
                throw Fault{verb.column, "a script holds at most " + std::to_string(kMostScriptCommands) + " commands"};
            }
            Command command = ReadCommand(verb, in);
            if (const auto* brush = std::get_if<BrushStroke>(&command)) {
                dabs += brush->dabs.size();
                // Tested after the stroke is added, so the total passes the limit by at most one
                // stroke before reading stops.
                if (dabs > kMostScriptDabs) {
                    throw Fault{verb.column, "a script holds at most " + std::to_string(kMostScriptDabs) + " dabs"};
                }
            }
            if (const auto* setting = std::get_if<ClipboardSetting>(&command)) {
                clipboard_values += setting->piece->heights.size() + setting->piece->objects.size();
                if (clipboard_values > kMostScriptClipboardValues) {
                    throw Fault{verb.column, "a script's clipboards hold at most " +
                                                 std::to_string(kMostScriptClipboardValues) + " heights and objects"};
                }
            }
            // The verb's column is kept with the command, so that RunScript can say where a
            // command that failed stands.
            lines.push_back({number, verb.column, std::move(command)});
        } catch (const Fault& f) {
            // The first fault ends the reading, and the commands read so far are dropped with it.
            return Unexpected(ScriptFault{number, f.column, f.what});
        }
    }
    return lines;
}

// Runs the commands in order and stops at the first that fails, reporting it at its verb. Those
// before it have already run, and nothing here takes them back.
Expected<void, ScriptFault> RunScript(const std::vector<ScriptLine>& lines, Editor& editor) {
    for (const ScriptLine& line : lines) {
        if (Expected<void, std::string> run = editor.Run(line.command); !run) {
            return Unexpected(ScriptFault{line.line, line.column, std::move(run).error()});
        }
    }
    return {};
}

}  // namespace brevane
