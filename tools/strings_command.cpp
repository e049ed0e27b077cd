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
    command->add_option("FILE", *path, "Language file")->capture_default_str();
    command->callback([path, &status] {
        LanguageRead read = ReadLanguage(*path);
        Require(read.verdict);
        UseLanguage(read);
        const int total = LanguageStringTotal();
        for (int n = 0; n < total; ++n) {
            std::cout << n << '\t' << LanguageStringLine(n) << '\n';
        }
        FreeLanguage();
        status = 0;
    });
}

}  // namespace brevane::tool
