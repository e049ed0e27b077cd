// brevane-tool level check LEVEL
#include <iostream>
#include <new>

#include "commands/level_commands.h"
#include "edit/level_check.h"
#include "helpers/level_document.h"
#include "report/tool_error.h"

namespace brevane::tool {

void AddLevelCheck(CLI::App& level, int& status) {
    auto* command = level.add_subcommand(
        "check",
        "Tell what in a level is likely a mistake: objects on water, objects on top of each other, "
        "owners 0 to 3 without a unit");
    auto path = std::make_shared<std::string>();
    command->add_option("LEVEL", *path, "Level file")->required()->type_name("");
    command->footer(
        "Prints each finding on a line of its own, with the place it concerns.\n"
        "\n"
        "Exit status: 0 when there is nothing to say, 1 when there is, 2 when the level cannot be read.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool level check my-set/levels/levl2131.dat");
    command->callback([path, &status] {
        const LevelDocument document = ReadLevelDocument(*path);
        std::vector<Finding> findings;
        try {
            findings = CheckLevel(document);
        } catch (const std::bad_alloc&) {
            throw ToolError(*path + ": no memory to check it");
        }
        for (const Finding& finding : findings) {
            std::cout << finding.text << '\n';
        }
        status = findings.empty() ? 0 : 1;
    });
}

}  // namespace brevane::tool
