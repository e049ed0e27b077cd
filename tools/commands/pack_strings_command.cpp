// brevane-tool pack-strings TEXT -o LANG
#include <iostream>

#include "commands/commands.h"
#include "exchange/strings_text.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/known_file.h"
#include "report/doing.h"
#include "write/write_file.h"

namespace brevane::tool {

// Adds pack-strings, which turns numbered lines of text into a language file. The callback reads
// the whole text, has it parsed and encoded in one call, and then writes the bytes. The output is
// opened for writing only after the text has proved free of faults, so a bad line leaves an
// existing file as it was.
void AddPackStringsCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("pack-strings", "Make a language file from lines N<TAB>text, as strings prints them");
    auto path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("TEXT", *path, "Text file of the strings")->required()->type_name("");
    command->add_option("-o,--output", *output, "Language file to write")->required()->type_name("FILE");
    AddForceOption(
        command, *force,
        "Replace the output even when it is a text, empty, another format or named like another data file of the set");
    command->footer(
        "Each line is N<TAB>text, numbered 0, 1, 2 ... in order; every string gets its zero unit. The text\n"
        "may be UTF-8, with or without a byte-order mark, or UTF-16 after one; lines end in LF, CRLF or CR.\n"
        "\n"
        "Exit status: 0, or 2 when a line holds a fault (named with its line and column) or a file cannot\n"
        "be read or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-strings strings.txt -o my-set/language/lang00.dat");
    command->callback([path, output, force, &status] {
        // Set by ReadStringsText through a pointer, since its return value is taken up by the
        // encoded bytes; it serves the report below.
        std::size_t strings = 0;
        std::vector<std::uint8_t> bytes;
        {
            // Bound to this block, so the text file's name no longer applies once the output is
            // being written.
            const Doing doing(*path);
            const std::vector<std::uint8_t> text = ReadInputFile(Utf8Path(*path));
            bytes = Require(ReadStringsText(*path, std::string(text.begin(), text.end()), &strings));
        }
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size(), {OutputKind::language, *force});
        std::cout << "wrote " << strings << " strings to " << *output;
        // A remark and not a limit: strings past this number are in the file all the same, and the
        // status stays 0.
        if (strings > kIndexedStrings) {
            std::cout << "; the viewer indexes the first " << kIndexedStrings;
        }
        std::cout << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
