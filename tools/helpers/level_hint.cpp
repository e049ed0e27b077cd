#include "helpers/level_hint.h"

#include <filesystem>

#include "data/data_file.h"
#include "data/utf8_path.h"
#include "platform/shell_word.h"

namespace brevane::tool {

std::string LevelHint(const std::string& level, const std::string& data) {
    if (level.empty() || Utf8Path(level).is_absolute() || data.empty() || data == ".") {
        return "";
    }
    // The current folder is the data folder now; the file is looked up there
    // as the loaders look it up.
    const std::vector<std::filesystem::path> found = FindDataPaths(level);
    if (found.empty()) {
        return "";
    }
    std::filesystem::path below = Utf8Path(data) / found.front();
    below.make_preferred();
    return " (a relative --level is read from the current folder, not from --data; for the file below --data, "
           "give --level " +
           ShellWord(below.string()) + ")";
}

}  // namespace brevane::tool
