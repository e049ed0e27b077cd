#include "check/data_set_search.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/fold_case.h"
#include "data/language.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"

namespace brevane {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 5> kDataFiles = {kLanguagePath, kPalettePath, kEffectSpritesPath, kSpritesPath,
                                                   kLevelPath};

struct Entry {
    std::string name;  // UTF-8
    fs::path path;
    bool folder = false;       // a folder, or a link to one
    bool real_folder = false;  // a folder itself, not a link
    bool regular = false;      // a regular file, or a link to one
};

// Every folder entry read counts against one allowance for the whole search.
class Reader {
public:
    // The entries of folder; false once the allowance is spent, and from then on.
    bool Read(const fs::path& folder, std::vector<Entry>& entries) {
        entries.clear();
        std::error_code error;
        fs::directory_iterator it(folder, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            if (++read_ > kDataSetSearchMostEntries) {
                spent_ = true;
                return false;
            }
            Entry entry;
            const std::u8string name = it->path().filename().u8string();
            entry.name.assign(name.begin(), name.end());
            entry.path = it->path();
            std::error_code ignored;
            entry.folder = it->is_directory(ignored);
            entry.real_folder = it->symlink_status(ignored).type() == fs::file_type::directory;
            entry.regular = it->is_regular_file(ignored);
            entries.push_back(std::move(entry));
        }
        return !spent_;
    }
    bool spent() const { return spent_; }

private:
    std::size_t read_ = 0;
    bool spent_ = false;
};

// A loader's path split at its backslash: every data file lies one folder
// down ("data\\pal0-c.dat"), so a folder part and a file part.
struct GamePath {
    std::string folder;
    std::string file;
};

GamePath SplitGamePath(std::string_view game_path) {
    const std::size_t slash = game_path.find('\\');
    return {FoldCase(game_path.substr(0, slash)), FoldCase(game_path.substr(slash + 1))};
}

bool HoldsDataFile(const fs::path& folder, const std::vector<Entry>& entries, Reader& reader) {
    std::vector<GamePath> wanted;
    for (const char* game_path : kDataFiles) {
        wanted.push_back(SplitGamePath(game_path));
        // The exact spelling is the viewer's first choice, and costs no listing.
        std::error_code error;
        if (fs::is_regular_file(folder / wanted.back().folder / wanted.back().file, error)) {
            return true;
        }
    }
    // Then every spelling, as the viewer's lookup matches them: each folder
    // that may hold data files is read once.
    std::vector<Entry> inside;
    for (const Entry& entry : entries) {
        const std::string name = FoldCase(entry.name);
        const auto in_it = [&name](const GamePath& path) { return path.folder == name; };
        if (!entry.folder || std::none_of(wanted.begin(), wanted.end(), in_it)) {
            continue;
        }
        if (!reader.Read(entry.path, inside)) {
            return false;
        }
        for (const Entry& file : inside) {
            const std::string file_name = FoldCase(file.name);
            const auto is_it = [&](const GamePath& path) { return path.folder == name && path.file == file_name; };
            if (file.regular && std::any_of(wanted.begin(), wanted.end(), is_it)) {
                return true;
            }
        }
    }
    return false;
}

struct Pending {
    fs::path path;
    std::string shown;
    int depth;
};

}  // namespace

DataSetSearch FindDataSets(const fs::path& folder) {
    DataSetSearch search;
    Reader reader;
    std::vector<Entry> entries;
    // Breadth first, so that a search cut short has looked at the nearest folders.
    std::vector<Pending> depth{{folder, ".", 0}};
    while (!depth.empty()) {
        std::vector<Pending> next;
        for (const Pending& at : depth) {
            if (!reader.Read(at.path, entries)) {
                break;
            }
            if (HoldsDataFile(at.path, entries, reader)) {
                search.folders.push_back(at.shown);
                continue;
            }
            if (reader.spent()) {
                break;
            }
            if (at.depth == kDataSetSearchDepth) {
                continue;
            }
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
            for (const Entry& entry : entries) {
                if (entry.real_folder) {
                    next.push_back(
                        {entry.path, at.depth == 0 ? entry.name : at.shown + "/" + entry.name, at.depth + 1});
                }
            }
        }
        if (reader.spent() || (!search.folders.empty() && search.folders.front() == ".")) {
            break;
        }
        depth = std::move(next);
    }
    search.cut_short = reader.spent();
    std::sort(search.folders.begin(), search.folders.end());
    return search;
}

}  // namespace brevane
