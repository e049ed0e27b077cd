// brevane-tool: makes, renders and inspects data sets for the Brevane viewer.
#include <iostream>

#include "commands.h"
#include "utf8_console.h"

int main(int argc, char** argv) {
    using namespace brevane::tool;
    const Utf8Console console(argc, argv);
    CLI::App app{"Makes, renders and inspects data sets for the Brevane viewer.", "brevane-tool"};
    app.require_subcommand(1, 1);
    app.fallthrough(false);
    app.allow_windows_style_options(false);  // on Windows too: "/data" is a folder, not an option
    int status = 0;
    AddSampleCommand(app, status);
    AddRenderCommand(app, status);
    AddSpritesCommand(app, status);
    AddPathCommand(app, status);
    AddCheckCommand(app, status);
    AddStringsCommand(app, status);
    AddPaletteCommand(app, status);
    AddLevelCommand(app, status);
    AddPackSpritesCommand(app, status);
    AddPackStringsCommand(app, status);
    AddPackPaletteCommand(app, status);
    // CLI11 would call a stray word a missing subcommand; name it instead.
    const auto named = [&](CLI::App* sub) { return sub->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty()) {
        std::cerr << "brevane-tool: unknown subcommand \"" << argv[1] << "\" (see brevane-tool --help)\n";
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            return app.exit(error);  // --help
        }
        std::cerr << "brevane-tool: " << error.what() << " (see brevane-tool --help)\n";
        return 2;
    } catch (const ToolError& error) {
        std::cerr << "brevane-tool: " << error.what() << '\n';
        return 2;
    }
    return status;
}
