// brevane-tool level check LEVEL [--owners LIST]
#include <iostream>
#include <new>

#include "commands/level_commands.h"
#include "edit/level_check.h"
#include "helpers/level_document.h"
#include "helpers/owners_option.h"
#include "report/tool_error.h"

namespace brevane::tool {

// Findings are the command's normal output, not errors: they go to standard output and turn the
// exit status to 1. As with the other commands, the callback shares ownership of the parsed values
// and writes to the caller's status.
void AddLevelCheck(CLI::App& level, int& status) {
    auto* command = level.add_subcommand(
        "check",
        "Tell what in a level is likely a mistake: objects on water, objects on top of each other, "
        "players without a unit");
    auto path = std::make_shared<std::string>();
    auto owners = std::make_shared<OwnersChoice>();
    command->add_option("LEVEL", *path, "Level file")->required()->type_name("");
    AddOwnersOption(command, *owners, "one of them without a unit is a finding");
    command->footer(
        "Prints each finding on a line of its own, with the place it concerns. An owner without a unit\n"
        "is a finding only when --owners names it.\n"
        "\n"
        "Exit status: 0 when there is nothing to say, 1 when there is, 2 when the level cannot be read.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level check my-set/levels/levl2131.dat\n"
        "  brevane-tool level check my-set/levels/levl2131.dat --owners 0,2");
    command->callback([path, owners, &status] {
        const std::optional<std::vector<int>> players = owners->Owners();
        const LevelDocument document = ReadLevelDocument(*path);
        // Declared outside the try block so that the findings survive it; only the checking itself
        // has its memory failure reworded.
        std::vector<Finding> findings;
        try {
            // The two overloads differ in whether players are expected. With --owners 0,2 a
            // missing unit of owner 2 is a finding, while one of owner 1 is not; without the
            // option no owner is expected to have any.
            findings = players ? CheckLevel(document, *players) : CheckLevel(document);
        } catch (const std::bad_alloc&) {
            throw ToolError(*path + ": no memory to check it");
        }
        for (const Finding& finding : findings) {
            std::cout << finding.text << '\n';
        }
        // An empty list prints nothing and gives 0; a single finding is enough for 1.
        status = findings.empty() ? 0 : 1;
    });
}

}  // namespace brevane::tool
