#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace brevane::tool {

// --owners LIST: the owners that play, as "0,2": whole numbers 0..255 apart
// by commas, each once. The text lands in list; an empty list means the
// command's own default.
void AddOwnersOption(CLI::App* command, std::string& list, const std::string& what);

// The owners list names, in its order. Throws UsageError naming --owners and
// the entry at fault.
std::vector<int> ParseOwners(const std::string& list);

}  // namespace brevane::tool
