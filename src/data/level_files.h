#pragma once

#include <filesystem>
#include <vector>

namespace brevane {

// Every level file of the data set in the current folder: each regular file
// (links followed) directly in each folder that spells "levels" in any case,
// but the tool's temporaries; the folders in the order SpellingsIn gives them,
// the files of each in byte order of their names. The gallery draws these and
// the page lists them.
std::vector<std::filesystem::path> LevelFiles();

}  // namespace brevane
