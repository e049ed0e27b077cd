#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file.h"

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
    // else the file as found on disk, with '/' between the parts.
    std::string Line(const std::string& shown = "") const;
};

// The verdict on file: missing or unreadable as its read went, else refused
// when refusal (the format's reason for these bytes) is not empty, else loaded.
LoadVerdict Judge(const DataFile& file, std::string refusal);

}  // namespace brevane
