// The edit script reader on any text. A fault must name a line and column
// inside the text in one line of words, and the text read in UTF-16 or with
// other line ends must read alike. What reads is replayed on a sample level,
// and the script its history writes must read back and replay to the very
// same bytes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "edit/editor.h"
#include "edit/script_reader.h"
#include "edit/script_writer.h"
#include "fuzz_sample.h"
#include "fuzz_text.h"

namespace {

using namespace brevane;

const std::vector<std::uint8_t>& SampleLevel() {
    static const std::vector<std::uint8_t> level = fuzz::SampleLevelFile(3);
    return level;
}

LevelDocument Fresh() { return LevelDocument::FromBytes(SampleLevel().data(), SampleLevel().size()).value(); }

// Keeps each input quick: a few whole-map operations and short strokes.
bool Cheap(const std::vector<ScriptLine>& lines) {
    std::size_t dabs = 0;
    for (const ScriptLine& line : lines) {
        if (const auto* brush = std::get_if<BrushStroke>(&line.command)) {
            dabs += brush->whole_map ? 8 : brush->dabs.size();
        }
    }
    return lines.size() <= 64 && dabs <= 256;
}

// What a script reads as, in words: each command with its place, or the fault.
std::string ReadAs(std::string_view text) {
    const Expected<std::vector<ScriptLine>, ScriptFault> lines = ReadScript(text);
    if (!lines) {
        const ScriptFault& fault = lines.error();
        return std::to_string(fault.line) + ":" + std::to_string(fault.column) + ": " + fault.what;
    }
    std::string read;
    for (const ScriptLine& line : *lines) {
        read += std::to_string(line.line) + ":" + std::to_string(line.column) + " " + CommandLine(line.command) + "\n";
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected<std::vector<ScriptLine>, ScriptFault> lines = ReadScript(text);
    if (size <= 4096) {  // a few forms of the same text, of the sizes a person writes
        const std::string as = ReadAs(text);
        for (const auto& form : {fuzz::AsUtf16(text, true), fuzz::AsUtf16(text, false), fuzz::WithLineEnds(text, "\r"),
                                 fuzz::WithLineEnds(text, "\r\n")}) {
            if (form && ReadAs(*form) != as) {
                __builtin_trap();
            }
        }
    }
    if (!lines) {
        const ScriptFault& fault = lines.error();
        // Every line end ends a line; a UTF-16 character is at most 3 bytes of UTF-8.
        const auto line_count =
            static_cast<int>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r')) +
            1;
        if (fault.line < 1 || fault.line > line_count || fault.column < 1 ||
            fault.column > 2 * static_cast<int>(size) + 1 || fault.what.empty() ||
            fault.what.find_first_of("\n\r") != std::string::npos || fault.what.size() > 300) {
            __builtin_trap();
        }
        return 0;
    }
    if (!Cheap(*lines)) {
        return 0;
    }
    Editor editor(Fresh());
    (void)RunScript(*lines, editor);  // a placement may find no room: the edits before it stay
    const std::string script = editor.Script();
    const Expected<std::vector<ScriptLine>, ScriptFault> again = ReadScript(script);
    Editor replay(Fresh());
    if (!again || !RunScript(*again, replay) || replay.Document().Bytes() != editor.Document().Bytes()) {
        __builtin_trap();
    }
    // Undone all the way, the level is the sample again.
    while (editor.Undo()) {
    }
    if (editor.Document().Bytes() != SampleLevel()) {
        __builtin_trap();
    }
    return 0;
}
