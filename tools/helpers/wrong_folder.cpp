/*
 * Builds the advice for a user whose data folder holds no data set itself. It searches from the
 * current folder downwards, returns nothing when that folder is the only hit, and otherwise names
 * it and gives a ready command for each set found. The caller must already have entered the data
 * folder, whereas the commands use paths as the user typed them, so data goes back in front of
 * each hit.
 */
#include "helpers/wrong_folder.h"

#include <filesystem>

#include "check/data_set_search.h"
#include "data/utf8_path.h"
#include "platform/shell_word.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// A '/'-separated UTF-8 path in the form this platform writes paths in.
std::string Native(const fs::path& path) {
    fs::path native = path;
    native.make_preferred();
    return native.string();
}

}  // namespace

std::vector<std::string> WrongFolderLines(const std::string& data, const std::string& level) {
    const DataSetSearch search = FindDataSets(".");
    if (search.folders.size() == 1 && search.folders.front() == ".") {
        return {};
    }
    // With an error code a failure leaves the name empty instead of throwing.
    std::error_code error;
    const std::string here = fs::current_path(error).string();
    const std::string most = std::to_string(kDataSetSearchMostEntries);
    std::vector<std::string> lines;
    if (search.folders.empty()) {
        lines.push_back("no data file in " + here +
                        (search.cut_short
                             ? ", nor in the folders below it read before the search stopped at " + most + " entries"
                             : ", nor in any folder up to three levels below it"));
        return lines;
    }
    lines.push_back("no data file in " + here);
    const std::string level_words = level.empty() ? "" : " --level " + ShellWord(level);
    for (const std::string& found : search.folders) {
        const fs::path below = Utf8Path(found);
        // With data "sets" and a hit "game" the command names sets/game; with data empty or "."
        // the hit alone is the path.
        const fs::path command_path = data.empty() || data == "." ? below : Utf8Path(data) / below;
        lines.push_back("a data set is in " + Native(below) +
                        std::string(1, static_cast<char>(fs::path::preferred_separator)) +
                        ": brevane-tool check --data " + ShellWord(Native(command_path)) + level_words);
    }
    if (search.cut_short) {
        lines.push_back("the search below " + here + " stopped at " + most + " entries: there may be more");
    }
    return lines;
}

}  // namespace brevane::tool
