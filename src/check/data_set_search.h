#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace brevane {

// How far below a folder the search for data sets looks, and how many folder
// entries it reads at most. A data set copied somewhere usually sits a level
// or two below where its user stands; a home folder must not be walked whole.
constexpr int kDataSetSearchDepth = 3;
constexpr std::size_t kDataSetSearchMostEntries = 5000;

struct DataSetSearch {
    // The data-set folders, relative to the folder searched, '/' between the
    // parts, in byte order: "." alone when that folder is one itself.
    std::vector<std::string> folders;
    // True when kDataSetSearchMostEntries entries were read before the search
    // had looked everywhere: there may be more than folders names.
    bool cut_short = false;
};

// A data-set folder holds at least one of the viewer's five data files, found
// as the viewer finds it: any case of every part, folder links followed, and a
// regular file at the end (a link to one counts). When folder is not one, the
// folders up to kDataSetSearchDepth levels below it are searched for them;
// links to folders are not followed there, and nothing below a data-set
// folder is searched. Folders that cannot be read are passed over.
DataSetSearch FindDataSets(const std::filesystem::path& folder);

}  // namespace brevane
