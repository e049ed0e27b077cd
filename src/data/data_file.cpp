/*
 * Turns a path as the game writes it into a path on disk and reads the file there. The path is
 * split into parts, and a recursive search lists each folder on the way for matching spellings,
 * collecting full paths in order of preference. The first one is opened and the rest are only
 * reported. When no regular file fits, a second, looser search finds something to name in the
 * message. No listing is kept between calls, so each lookup sees the disk as it is then.
 */
#include "data/data_file.h"

#include <algorithm>
#include <functional>

#include "data/file_read.h"
#include "data/fold_case.h"
#include "data/utf8_path.h"

namespace brevane {

namespace fs = std::filesystem;

namespace {

bool Fits(const fs::directory_entry& entry, EntryKind want) {
    std::error_code error;
    switch (want) {
        case EntryKind::folder:
            return entry.is_directory(error);
        case EntryKind::regular_file:
            return entry.is_regular_file(error);
        case EntryKind::anything:
            // symlink_status looks at the entry itself and not at its target, which is why a dead
            // link fits here but not in the two cases above.
            return entry.symlink_status(error).type() != fs::file_type::not_found;
    }
    return false;
}

std::vector<fs::path> Split(std::string_view game_path) {
    std::string text(game_path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const fs::path path = Utf8Path(text);
    return {path.begin(), path.end()};
}

// Every path below current that spells parts[at..], in order of preference.
void Search(const std::vector<fs::path>& parts, std::size_t at, const fs::path& current, EntryKind last,
            std::vector<fs::path>& found) {
    if (at == parts.size()) {
        found.push_back(current);
        return;
    }
    const fs::path& part = parts[at];
    const std::string name = part.string();
    // A root, "." and ".." are taken as written.
    if (name.empty() || part == part.root_path() || name == "." || name == "..") {
        // An empty part comes from a trailing separator. Nothing is looked up for a part taken as
        // written; a folder that is not there shows up when the next part is searched in it.
        Search(parts, at + 1, current / part, last, found);
        return;
    }
    const EntryKind want = at + 1 == parts.size() ? last : EntryKind::folder;
    // Going depth first keeps the leftmost part decisive: for "data\pal0-c.dat", all matches in
    // data come before those in DATA. If data holds no match, its branch adds nothing and
    // DATA/PAL0-C.DAT moves up to first.
    for (const std::string& spelling : SpellingsIn(current, name, want)) {
        Search(parts, at + 1, current / Utf8Path(spelling), last, found);
    }
}

}  // namespace

std::vector<std::string> SpellingsIn(const fs::path& folder, std::string_view name, EntryKind kind) {
    const std::string wanted = FoldCase(name);
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened sets error, so the loop never starts and the result is empty.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (FoldCase(entry) == wanted && Fits(*it, kind)) {
            found.push_back(std::move(entry));
        }
    }
    // For the name "data" the order is data, DATA, Data: the exact spelling, then capitals before
    // small letters as their bytes are smaller.
    std::sort(found.begin(), found.end(), [name](const std::string& a, const std::string& b) {
        return (a == name) != (b == name) ? a == name : a < b;
    });
    return found;
}

std::vector<fs::path> FindDataPaths(std::string_view game_path) {
    std::vector<fs::path> found;
    const std::vector<fs::path> parts = Split(game_path);
    if (!parts.empty()) {
        Search(parts, 0, fs::path(), EntryKind::regular_file, found);
    }
    return found;
}

fs::path ResolveDataPath(std::string_view game_path) {
    std::vector<fs::path> found = FindDataPaths(game_path);
    if (found.empty()) {
        const std::vector<fs::path> parts = Split(game_path);
        if (!parts.empty()) {
            // Only the last part is matched more loosely; the parts before it must still be
            // folders.
            Search(parts, 0, fs::path(), EntryKind::anything, found);
        }
    }
    if (!found.empty()) {
        return found.front();
    }
    std::string text(game_path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return Utf8Path(text);
}

DataFileLocation LocateDataFile(std::string_view game_path) {
    DataFileLocation location;
    std::vector<fs::path> found = FindDataPaths(game_path);
    if (found.empty()) {
        // With nothing found, others stays empty and found still carries a path that a message can
        // show.
        location.found = ResolveDataPath(game_path);
    } else {
        location.found = found.front();
        location.others.assign(found.begin() + 1, found.end());
    }
    return location;
}

DataFile ReadDataFile(std::string_view game_path) {
    DataFile result;
    DataFileLocation location = LocateDataFile(game_path);
    result.found = std::move(location.found);
    result.others = std::move(location.others);
    FileRead read = ReadRegularFile(result.found);
    switch (read.status) {
        case FileRead::Status::ok:
            result.status = DataFile::Status::ok;
            result.bytes = std::move(read.bytes);
            break;
        case FileRead::Status::missing:
            result.status = DataFile::Status::missing;
            break;
        case FileRead::Status::unreadable:
            result.status = DataFile::Status::unreadable;
            result.problem = std::move(read.problem);
            break;
    }
    return result;
}

}  // namespace brevane
