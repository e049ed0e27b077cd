#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace brevane::tool {

// --owners LIST: the players a level is for, owners 0 to 255 apart by commas
// ("0,2"). Left out, a level is taken to be for the owners that have units.
// Every subcommand that asks about a level's players takes it alike.
struct OwnersChoice {
    std::string list;  // as given
    CLI::Option* option = nullptr;

    // The owners of the list, each once, in the order given; none when --owners
    // was left out. A list that is not one is a UsageError naming the option
    // and the word at fault.
    std::optional<std::vector<int>> Owners() const;
};

// Adds --owners LIST to command, its help the description of what the
// command makes of the players; what is given lands in choice.
void AddOwnersOption(CLI::App* command, OwnersChoice& choice, const std::string& description);

// The owners of list, as Owners() reads them.
std::vector<int> ParseOwners(const std::string& list);

}  // namespace brevane::tool
