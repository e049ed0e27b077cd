// brevane-tool level edit LEVEL --script FILE|- -o NEW
#include <iostream>
#include <new>
#include <set>

#include "commands/level_commands.h"
#include "data/file_read.h"
#include "data/system_reason.h"
#include "edit/editor.h"
#include "edit/piece_file.h"
#include "edit/script_reader.h"
#include "exchange/text_table.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "helpers/level_document.h"
#include "platform/standard_input.h"
#include "report/tool_error.h"
#include "script_words_help.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

// How a script read from standard input is named in messages.
constexpr const char* kStandardInput = "standard input";

// Gives the editor each piece file the script's paste lines name, read once
// each, from the current folder as every path is.
void LoadPieces(const std::vector<ScriptLine>& lines, Editor& editor) {
    // Names are compared as the script spells them, so "a.piece" and "./a.piece" count as two
    // pieces and are both read.
    std::set<std::string> loaded;
    for (const ScriptLine& line : lines) {
        const auto* pasting = std::get_if<Pasting>(&line.command);
        // The order of the tests matters: the null test guards the two after it, and the insert
        // comes last because it also records the name. For pastes of island, island and hill, the
        // second insert reports a duplicate and two files are read.
        if (pasting == nullptr || pasting->piece.empty() || !loaded.insert(pasting->piece).second) {
            continue;
        }
        const std::vector<std::uint8_t> bytes = ReadInputFile(Utf8Path(pasting->piece));
        Expected<Piece, std::string> piece = DecodePiece(bytes.data(), bytes.size());
        // A piece that cannot be decoded and one the editor refuses end up in the same result, so
        // a single check below reports both. The editor files the piece under the script's
        // spelling, by which a paste line names it.
        const Expected<void, std::string> added =
            piece ? editor.AddPiece(pasting->piece, *std::move(piece)) : Unexpected(piece.error());
        if (!added) {
            throw ToolError(pasting->piece + ": no piece file: " + added.error());
        }
    }
}

// Replays the script on the level; throws ToolError at the script's first
// fault. What a line has to say besides (how much of a paste fell outside
// the map) is a line of its own on standard output.
LevelDocument Replay(LevelDocument level, const std::string& name, const std::vector<std::uint8_t>& script,
                     std::size_t& steps) {
    // A view, not a copy: script has to stay alive while the text is in use, and it belongs to the
    // caller.
    const std::string_view text(reinterpret_cast<const char*>(script.data()), script.size());
    // Nothing is undone here: the history keeps no step, and no script of them.
    Editor editor(std::move(level), History::Limits{0, 0, false});
    // The whole script is read before any of it runs, so a fault in its last line is reported
    // before the first command has changed anything or printed a note.
    const Expected<std::vector<ScriptLine>, ScriptFault> lines = ReadScript(text);
    if (!lines) {
        throw ToolError(TextFault(name, lines.error().line, lines.error().column, lines.error().what));
    }
    // Must stand between reading and running: the names come from the parsed lines, and a paste
    // needs its piece in the editor. A bad piece file thus stops the script before its first
    // command.
    LoadPieces(*lines, editor);
    for (const ScriptLine& line : *lines) {
        // Each command works on what the ones before it left. On a fault the half-edited level
        // goes away with the editor, and the caller gets no document to write.
        if (const Expected<void, std::string> run = editor.Run(line.command); !run) {
            throw ToolError(TextFault(name, line.line, line.column, run.error()));
        }
        // The note is looked at after each command, so notes of earlier lines may already be
        // printed when a later line fails.
        if (!editor.Note().empty()) {
            std::cout << TextFault(name, line.line, line.column, editor.Note()) << '\n';
        }
    }
    // The history may keep no step, so each step is forgotten as soon as it is made, and the
    // number forgotten is the number of steps made.
    steps = editor.GetHistory().Forgotten();
    return editor.Document();
}

// The script of --script -: standard input to its end, as much as a file
// may hold.
std::vector<std::uint8_t> ReadScriptInput() {
    // The limit is the one the help gives for files, 67108864 bytes, so a script has the same room
    // whichever way it arrives.
    StandardInputRead read = ReadStandardInput(kDataFileMostBytes);
    switch (read.status) {
        case StandardInputRead::Status::too_long:
            throw ToolError(std::string(kStandardInput) + ": more than the " + std::to_string(kDataFileMostBytes) +
                            " bytes a script may hold");
        case StandardInputRead::Status::failed:
            throw ToolError(std::string(kStandardInput) + ": cannot be read: " + SystemReason(read.error));
        case StandardInputRead::Status::no_memory:
            throw ToolError(std::string(kStandardInput) + ": no memory to read it");
        case StandardInputRead::Status::ok:
            break;
    }
    // A member of a local is not moved on return by itself; without the move the whole script
    // would be copied.
    return std::move(read.bytes);
}

}  // namespace

void AddLevelEdit(CLI::App& level, int& status) {
    auto* command = level.add_subcommand("edit", "Replay an edit script on a level and write the result to NEW");
    auto path = std::make_shared<std::string>();
    auto script = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("LEVEL", *path, "Level file to start from (read only)")->required()->type_name("");
    command
        ->add_option("--script", *script,
                     "Edit script: one command a line, in the words below; - reads it from standard input")
        ->required()
        ->type_name("FILE");
    command
        ->add_option("-o,--output", *output,
                     "Level file to write; LEVEL itself only when named here, an existing one must be a level file")
        ->required()
        ->type_name("NEW");
    AddForceOption(command, *force,
                   "Replace the output even when it is no level file: a text, another format, named like another data "
                   "file, or too short");
    command->footer(
        std::string(
            "The script may be UTF-8, with or without a byte-order mark, or UTF-16 after one; its lines end in\n"
            "LF, CRLF or CR. --script - reads it from standard input (at most 67108864 bytes, as a file).\n"
            "A fault in the script is one line, FILE:LINE:COLUMN and what is wrong, and nothing is written.\n"
            "\n"
            "Exit status: 0 when written, 2 when a file cannot be read, the script holds a fault or NEW cannot\n"
            "be written.\n"
            "\n"
            "Examples:\n"
            "  brevane-tool level edit my-set/levels/levl2131.dat --script island.txt -o new.dat\n"
            "  brevane-tool level edit my-set/levels/levl2131.dat --script - -o new.dat < island.txt\n"
            "\n"
            "Edit script:\n") +
        kScriptWordsHelp);
    command->callback([path, script, output, force, &status] {
        // Read before the script, so a level that cannot be used is reported without waiting for
        // standard input. It is not const because Replay takes it over by move.
        LevelDocument start = ReadLevelDocument(*path);
        // Just the bare "-" counts; a file of that name can still be given as "./-".
        const bool from_input = *script == "-";
        const std::string name = from_input ? kStandardInput : *script;
        const std::vector<std::uint8_t> text = from_input ? ReadScriptInput() : ReadInputFile(Utf8Path(*script));
        std::size_t steps = 0;
        // Declared outside the try block, which covers the replay alone: running out of memory in
        // the write below is not reported as a failed replay.
        std::vector<std::uint8_t> bytes;
        try {
            // Replay also sets steps through its reference, for the closing line. LEVEL and NEW
            // may be the same file, since by the time of the write the result is complete in
            // memory.
            bytes = Replay(std::move(start), name, text, steps).Bytes();
        } catch (const std::bad_alloc&) {
            throw ToolError(name + ": no memory to replay it");
        }
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::level, *force});
        std::cout << "wrote " << *output << ": " << steps << (steps == 1 ? " step" : " steps") << " from " << name
                  << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
