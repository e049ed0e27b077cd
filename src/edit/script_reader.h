#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"
#include "edit/command.h"

namespace brevane {

class Editor;

// One command of a script and where it stands (both counted from 1).
struct ScriptLine {
    int line = 0;
    int column = 0;
    Command command;
};

// What is wrong with a script, and where; the caller adds the file's name.
struct ScriptFault {
    int line = 0;
    int column = 0;
    std::string what;
};

// A script holds at most this many commands and this many dabs in all, so
// that what it costs to read and to run stays in proportion to a sane edit,
// whatever the text.
constexpr std::size_t kMostScriptCommands = 100000;
constexpr std::size_t kMostScriptDabs = 100000;
// The clipboard lines of a script hold at most this many heights and objects
// in all: 64 whole maps.
constexpr std::size_t kMostScriptClipboardValues = 64 * 128 * 128;

// Reads a whole script from its file's bytes, decoded as every text the
// tool reads is (data/file_text.h: UTF-8 or UTF-16, a byte-order mark passed
// over, lines ended by LF, CRLF or CR): one command a line, words apart by
// spaces or tabs, "#" to the end of the line a comment. Every line's
// command, or the fault at the first thing wrong.
Expected<std::vector<ScriptLine>, ScriptFault> ReadScript(std::string_view bytes);

// Runs the commands in turn. Done, or the fault at the first that cannot run
// (a placement with no room): the commands before it stay run.
Expected<void, ScriptFault> RunScript(const std::vector<ScriptLine>& lines, Editor& editor);

}  // namespace brevane
