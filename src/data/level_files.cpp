/*
 * Collects the paths of the level files, folder by folder, sorting the names within each folder
 * before they are joined to it.
 */
#include "data/level_files.h"

#include <algorithm>
#include <string>

#include "data/data_file.h"
#include "data/temporary_name.h"
#include "data/utf8_path.h"

namespace brevane {

namespace fs = std::filesystem;

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const std::string& folder : SpellingsIn(".", "levels", EntryKind::folder)) {
        std::vector<std::string> names;
        std::error_code error;
        fs::directory_iterator it(Utf8Path(folder), error);
        // An error ends the walk of this folder without an exception, and the names gathered so
        // far are kept.
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::string name = Utf8Text(it->path().filename());
            // Kept apart from error so that an entry whose kind cannot be told is skipped and does
            // not end the walk.
            std::error_code kind_error;
            if (!IsTemporaryName(name) && it->is_regular_file(kind_error)) {
                names.push_back(std::move(name));
            }
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            files.push_back(Utf8Path(folder) / Utf8Path(name));
        }
    }
    return files;
}

}  // namespace brevane
