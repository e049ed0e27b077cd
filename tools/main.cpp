// brevane-tool: makes, renders and inspects data sets for the Brevane viewer.
#include <iostream>
#include <new>

#include "commands/commands.h"
#include "data/quoted.h"
#include "platform/utf8_console.h"
#include "report/doing.h"
#include "write/clean_up.h"
#include "write/place_rule.h"

namespace {

// "FILE: " for what the tool was working on when a failure came that no check
// foresaw.
std::string Unforeseen() {
    const std::string& now = brevane::tool::FailedDoing();
    return now.empty() ? "" : now + ": ";
}

}  // namespace

namespace brevane::tool {
namespace {

// The tool's own options and its subcommands, which set status.
void AddToolCommands(CLI::App& app, int& status) {
    // Set before the subcommands, which take the help flag's words from here.
    app.set_help_flag("-h,--help", "Print this help and end");
    app.set_version_flag("--version", "brevane-tool " BREVANE_VERSION, "Print the version and end");
    app.require_subcommand(0, 1);  // none is an error of its own, after the options are known
    app.fallthrough(false);
    app.allow_windows_style_options(false);  // on Windows too: "/data" is a folder, not an option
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
    AddGalleryCommand(app, status);
    // Set after the subcommands, which would take it over as their own.
    app.footer(
        "Every subcommand has --help. Paths are taken from the current folder; the data set's own files\n"
        "are found in any case of their names, as the viewer finds them.\n"
        "\n"
        "Exit status:\n"
        "  0  done\n"
        "  1  a negative answer: a data file missing or refused (check, render, gallery), no path, a\n"
        "     damaged sprite, something to say of a level (level check), levels that differ (level diff)\n"
        "  2  an error, one line on standard error that names the file or argument: a wrong argument, a\n"
        "     file that cannot be read or written, a fault in what is put back\n"
        "\n"
        "Examples:\n"
        "  brevane-tool sample my-set --seed 7 --levels 5\n"
        "  brevane-tool check --data my-set\n"
        "  brevane-tool render --data my-set -o map.png\n"
        "  brevane-tool gallery --data my-set -o my-gallery");
}

// The subcommands named on the command line, innermost last, and the help
// that errors point at.
struct NamedCommand {
    CLI::App* app;
    std::string help;  // "brevane-tool level diff --help"
    int word;          // the first word after them
};

NamedCommand NamedOnLine(CLI::App& app, int argc, char** argv) {
    NamedCommand named{&app, "brevane-tool", 1};
    for (; named.word < argc && argv[named.word][0] != '-'; ++named.word) {
        const auto found = named.app->get_subcommands([&](CLI::App* sub) { return sub->check_name(argv[named.word]); });
        if (found.empty()) {
            break;
        }
        named.app = found.front();
        named.help += std::string(" ") + argv[named.word];
    }
    named.help += " --help";
    return named;
}

// Refuses, in one line that points at the innermost help, a word that is no
// subcommand, a subcommand missing, or an option the tool or level does not
// have; false when the command line may go on to be parsed.
bool RefusedBeforeParsing(const CLI::App& app, const NamedCommand& named, int argc, char** argv) {
    const std::vector<CLI::App*> choices = named.app->get_subcommands([](CLI::App*) { return true; });
    if (!choices.empty() && named.word < argc && argv[named.word][0] != '-') {
        std::cerr << "brevane-tool: " << brevane::Quoted(argv[named.word]) << " is no subcommand"
                  << (named.app == &app ? "" : " of " + named.app->get_name()) << " (see " << named.help << ")\n";
        return true;
    }
    if (!choices.empty() && named.app != &app && named.word == argc) {
        std::string names;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i]->get_name();
        }
        std::cerr << "brevane-tool: " << named.app->get_name() << " needs a subcommand: " << names << " (see "
                  << named.help << ")\n";
        return true;
    }
    // The tool's and level's own options stand before the subcommand; any other there is unknown.
    if (!choices.empty() && named.word < argc && named.app->get_option_no_throw(argv[named.word]) == nullptr) {
        std::cerr << "brevane-tool: unknown option " << brevane::Quoted(argv[named.word])
                  << (named.app == &app ? "" : " of " + named.app->get_name()) << " (see " << named.help << ")\n";
        return true;
    }
    return false;
}

// The subcommand parsed and run; the exit status.
int ParseAndRun(CLI::App& app, int argc, char** argv, const std::string& help, const int& status) {
    // Whatever ends a command with an error, the folders it made for its
    // files go with them.
    struct Failing {
        bool done = false;
        ~Failing() {
            if (!done) {
                RemoveFoldersMade();
            }
        }
    } failing;
    try {
        app.parse(argc, argv);
        failing.done = true;
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            return app.exit(error);  // --help, --version
        }
        std::cerr << "brevane-tool: " << error.what() << " (see " << help << ")\n";
        return 2;
    } catch (const UsageError& error) {
        std::cerr << "brevane-tool: " << error.what() << " (see " << help << ")\n";
        return 2;
    } catch (const ToolError& error) {
        std::cerr << "brevane-tool: " << error.what() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        // Every write is undone by now: the temporaries went with the unwinding.
        std::cerr << "brevane-tool: " << Unforeseen() << "out of memory; nothing was written\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "brevane-tool: " << Unforeseen() << error.what() << "; nothing was written\n";
        return 2;
    }
    if (app.get_subcommands().empty()) {
        std::cerr << "brevane-tool: a subcommand is required (see brevane-tool --help)\n";
        return 2;
    }
    return status;
}

}  // namespace
}  // namespace brevane::tool

int main(int argc, char** argv) {
    using namespace brevane::tool;
    const Utf8Console console(argc, argv);
    StartCleanUp();
    CLI::App app{"Makes, renders and inspects data sets for the Brevane viewer.", "brevane-tool"};
    int status = 0;
    AddToolCommands(app, status);
    const NamedCommand named = NamedOnLine(app, argc, argv);
    if (RefusedBeforeParsing(app, named, argc, argv)) {
        return 2;
    }
    return ParseAndRun(app, argc, argv, named.help, status);
}
