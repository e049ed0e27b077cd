// brevane-tool strings [FILE]
#include <iostream>

#include "commands/commands.h"
#include "data/language.h"
#include "exchange/strings_text.h"
#include "helpers/known_file.h"
#include "report/doing.h"

namespace brevane::tool {

// Registers the strings subcommand, which reads a language file and prints its strings as escaped,
// numbered lines on standard output. Remarks go to standard error, so redirected output holds
// nothing but the strings.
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
        // The file as the language loader reads it, every byte of it: what
        // pack-strings makes of this text is the same file.
        const LanguageRead read = ReadLanguage(*path);
        Require(read.verdict);
        const std::string name = FoundName(read.verdict.found);
        // A named local, so it lasts until the callback ends and covers the writing below; an
        // unnamed temporary would be gone at once.
        const Doing doing(name);
        const StringsTextFacts facts = WriteStringsText(read.FileBytes(), std::cout);
        // Flushed so that the strings come out ahead of the remark below.
        std::cout.flush();
        // Numbers start at 0: if 100 were indexed and the file held 102, the remark would name 100
        // to 101. The exit status stays 0.
        if (facts.strings > kIndexedStrings) {
            std::cerr << "brevane-tool: " << name << ": strings " << kIndexedStrings << " to " << facts.strings - 1
                      << " lie past the " << kIndexedStrings << " the viewer indexes (printed all the same)\n";
        }
        status = 0;
    });
}

}  // namespace brevane::tool
