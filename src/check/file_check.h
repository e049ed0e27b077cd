#pragma once

#include <string>
#include <vector>

#include "data/level_file.h"

namespace brevane {

// What the viewer will make of one of its five data files.
struct FileCheck {
    // The file's name as found on disk (DATA/PAL0-C.DAT), or as the viewer
    // names it, with '/', when nothing of that name is there.
    std::string name;
    // "ok, " and the file's facts, or why the loader refuses it; then the
    // other spellings on disk that fit, which the viewer does not read.
    std::string verdict;
    // False when the file is missing, unreadable, refused or holds damaged sprites.
    bool usable = true;

    // "NAME: VERDICT", as check and the page print it.
    std::string Line() const;
};

// Checks the five files below the current folder in the order start-up reads
// them: language, palette, effect sprites, sprites, level. Each is read once,
// by the inner reader the viewer's own loader wraps, and its verdict is that
// read's; nothing of the viewer's state is kept. level_path may name another
// level file, shown as level_shown.
std::vector<FileCheck> CheckDataSet(const char* level_path = kLevelPath, const std::string& level_shown = "");

}  // namespace brevane
