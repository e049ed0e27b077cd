#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/file_read.h"

namespace brevane {

// What the loader of a data file made of it, taken from the one read the
// loader itself made: check, the tool and the page print this, so that what
// they say is what the loader did.
struct LoadVerdict {
    enum class Outcome {
        loaded,
        missing,     // nothing of that name
        unreadable,  // there, but not read: reason says why ("is a folder")
        refused,     // read, but not of the format: reason says why
    };
    Outcome outcome = Outcome::missing;
    std::string reason;
    std::filesystem::path found;                // the path that was read, as found on disk
    std::vector<std::filesystem::path> others;  // other spellings that fit, not read

    bool Loaded() const { return outcome == Outcome::loaded; }
    // "ok", "missing", "unreadable: REASON" or "refused: REASON"; never empty.
    std::string Text() const;
    // "NAME: " and Text(). NAME is shown when given (the name the user typed),
    // else the file as found on disk (FoundName).
    std::string Line(const std::string& shown = "") const;
};

// A path as messages show a data file: UTF-8 on every platform, '/' between
// the parts ("DATA/PAL0-C.DAT").
std::string FoundName(const std::filesystem::path& path);

// The verdict on file: missing or unreadable as its read went, else refused
// when refusal (the format's reason for these bytes) is not empty, else loaded.
LoadVerdict Judge(const DataFile& file, std::string refusal);
// The same for a file read at an exact path (one a listing gave), found there.
LoadVerdict Judge(const FileRead& read, const std::filesystem::path& found, std::string refusal);

}  // namespace brevane
