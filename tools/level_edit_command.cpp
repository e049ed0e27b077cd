// brevane-tool level edit LEVEL --script FILE -o NEW
#include <iostream>
#include <new>

#include "data_folder.h"
#include "edit/editor.h"
#include "edit/script_reader.h"
#include "exchange/format_error.h"
#include "exchange/text_table.h"
#include "known_file.h"
#include "level_commands.h"
#include "level_document.h"
#include "tool_error.h"

namespace brevane::tool {

namespace {

// Replays the script on the level; throws FormatError at the script's first fault.
LevelDocument Replay(LevelDocument level, const std::string& name, const std::vector<std::uint8_t>& script,
                     std::size_t& steps) {
    std::vector<ScriptLine> lines;
    ScriptFault fault;
    // A view, not a copy: script has to outlive its use here, which the caller's vector does.
    const std::string_view text(reinterpret_cast<const char*>(script.data()), script.size());
    // Nothing is undone here: the history keeps no step, and no script of them.
    Editor editor(std::move(level), History::Limits{0, 0, false});
    // The whole script is read before its first operation runs, so a fault in reading stops it
    // with the level unchanged. Whichever call fails leaves the place and the reason in fault.
    if (!ReadScript(text, lines, fault) || !RunScript(lines, editor, fault)) {
        throw FormatError(TextFault(name, fault.line, fault.column, fault.what));
    }
    // With limits of zero each step is forgotten as it is made, so this count is the number of
    // steps replayed.
    steps = editor.GetHistory().Forgotten();
    return editor.Document();
}

}  // namespace

void AddLevelEdit(CLI::App& level, int& status) {
    auto* command = level.add_subcommand("edit", "Replay an edit script on a level and write the result to NEW");
    // Shared because the callback runs during parsing, after this function has returned; its
    // copies of the pointers keep alive the strings that the options write to.
    auto path = std::make_shared<std::string>();
    auto script = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("LEVEL", *path, "Level file to start from (read only)")->required();
    command->add_option("--script", *script, "Edit script: one operation a line (see the README)")->required();
    command->add_option("-o,--output", *output, "Level file to write; LEVEL itself only when named here")->required();
    command->callback([path, script, output, &status] {
        // Both inputs are read whole and the replay is finished before WriteFile, so the output
        // may be LEVEL itself, and a faulty script leaves the output file alone.
        LevelDocument start = ReadLevelDocument(*path);
        const std::vector<std::uint8_t> text = ReadInputFile(Utf8Path(*script));
        std::size_t steps = 0;
        std::vector<std::uint8_t> bytes;
        try {
            bytes = Replay(std::move(start), *script, text, steps).Bytes();
        } catch (const std::bad_alloc&) {
            throw ToolError(*script + ": no memory to replay it");
        }
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size());
        std::cout << "wrote " << *output << ": " << steps << (steps == 1 ? " step" : " steps") << " from " << *script
                  << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
