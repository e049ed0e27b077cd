#pragma once

#include <string>
#include <vector>

namespace brevane {

// What the viewer will make of one of its five data files.
struct FileCheck {
    // The file's name as the viewer names it, with '/', or as found on disk
    // when the lookup matched it without regard to case.
    std::string name;
    // "ok, " and the file's facts, or why the loader refuses it.
    std::string verdict;
    // False when the file is missing, unreadable, refused or holds damaged sprites.
    bool usable = true;
};

// Checks the five files below the current folder in the order start-up reads
// them: language, palette, effect sprites, sprites, level. Each is read with
// the viewer's own loaders; nothing of the viewer's state is kept.
std::vector<FileCheck> CheckDataSet();

}  // namespace brevane
