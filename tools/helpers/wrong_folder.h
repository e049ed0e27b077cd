#pragma once

#include <string>
#include <vector>

namespace brevane::tool {

// What check adds to its five lines when the current folder, the data folder
// it entered, holds no data file: that folder named in full, and each data
// set found below it with the command that checks it ("a data set is in
// game/: brevane-tool check --data game"). data and level are the --data and
// --level texts as given; the commands are built from them. Empty when the
// folder holds a data file.
std::vector<std::string> WrongFolderLines(const std::string& data, const std::string& level);

}  // namespace brevane::tool
