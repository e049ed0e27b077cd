// brevane-tool strings [FILE]
#include <iostream>

#include "commands.h"
#include "data/language.h"
#include "data/language_text.h"
#include "known_file.h"

namespace brevane::tool {

void AddStringsCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("strings", "Print every string of a language file as N<TAB>text");
    auto path = std::make_shared<std::string>(GamePathShown(kLanguagePath));
    command->add_option("FILE", *path, "Language file")->capture_default_str()->type_name("");
    command->footer(
        "Backslash, tab, newline and carriage return come out as \\\\, \\t, \\n and \\r.\n"
        "\n"
        "Exit status: 0, or 2 when the file cannot be read.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool strings my-set/language/lang00.dat\n"
        "  brevane-tool strings my-set/language/lang00.dat > strings.txt");
    command->callback([path, &status] {
        // Require throws on a bad verdict, so a file that failed to read is never put in use.
        LanguageRead read = ReadLanguage(*path);
        Require(read.verdict);
        UseLanguage(read);
        // The total and the lines take no language argument: they depend on the UseLanguage call
        // above, and FreeLanguage must wait until the last line is printed.
        const int total = LanguageStringTotal();
        for (int n = 0; n < total; ++n) {
            // Numbers start at 0. Newlines inside a string come out escaped, so each string stays
            // on one line.
            std::cout << n << '\t' << LanguageStringLine(n) << '\n';
        }
        FreeLanguage();
        status = 0;
    });
}

}  // namespace brevane::tool
