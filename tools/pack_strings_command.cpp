// brevane-tool pack-strings TEXT -o LANG
#include <iostream>

#include "commands.h"
#include "data/language.h"
#include "data_folder.h"
#include "exchange/strings_text.h"
#include "known_file.h"

namespace brevane::tool {

// As with the other commands, the option values are shared with the callback, which runs after
// this function has returned. The callback reads the whole text, parses it, checks the count,
// encodes, and only then writes.
void AddPackStringsCommand(CLI::App& app, int& status) {
    auto* command =
        app.add_subcommand("pack-strings", "Make a language file from lines N<TAB>text, as strings prints them");
    auto path = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("TEXT", *path, "Text file of the strings")->required()->type_name("");
    command->add_option("-o,--output", *output, "Language file to write")->required()->type_name("FILE");
    command->footer(
        "Each line is N<TAB>text, numbered 0, 1, 2 ... in order; every string gets its zero unit.\n"
        "\n"
        "Exit status: 0, or 2 when a line holds a fault (named with its line and column) or a file cannot\n"
        "be read or written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool pack-strings strings.txt -o my-set/language/lang00.dat");
    command->callback([path, output, &status] {
        const std::vector<std::uint8_t> text = ReadInputFile(Utf8Path(*path));
        // The path goes along with the bytes so that a fault can be reported under the file's
        // name.
        const std::vector<std::u16string> strings = ReadStringsText(*path, std::string(text.begin(), text.end()));
        // Each string's zero unit takes an entry of the table after the first.
        if (strings.size() > kStringTableSize - 1) {
            // The count given as the limit is one below the table size: a text with exactly
            // kStringTableSize strings is already refused.
            throw ToolError(*path + ": " + std::to_string(strings.size()) + " strings, a language file holds at most " +
                            std::to_string(kStringTableSize - 1));
        }
        // Encoding into memory first means the output file is touched only when all the bytes are
        // there.
        const std::vector<std::uint8_t> bytes = EncodeLanguage(strings);
        WriteFile(Utf8Path(*output), bytes.data(), bytes.size());
        std::cout << "wrote " << strings.size() << " strings to " << *output << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
