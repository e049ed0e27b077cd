#include "data/level_files.h"

#include <algorithm>
#include <string>

#include "data/data_file.h"

namespace brevane {

namespace fs = std::filesystem;

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const std::string& folder : SpellingsIn(".", "levels", EntryKind::folder)) {
        std::vector<std::string> names;
        std::error_code error;
        fs::directory_iterator it(folder, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code kind_error;
            if (it->is_regular_file(kind_error)) {
                names.push_back(it->path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            files.push_back(fs::path(folder) / name);
        }
    }
    return files;
}

}  // namespace brevane
