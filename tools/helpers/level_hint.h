#pragma once

#include <string>

namespace brevane::tool {

// After EnterDataFolder, for a --level FILE that did not load: a relative FILE
// is read from the folder the tool was started in, as every path argument is,
// not from --data. When FILE does stand below the data folder, the words that
// say so and name the --level that reaches it; else empty. level and data are
// the --level and --data texts as given.
std::string LevelHint(const std::string& level, const std::string& data);

}  // namespace brevane::tool
