#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/expected.h"
#include "write/clean_up.h"
#include "write/write_file.h"

namespace brevane::tool {

// A folder whose files stand or fall together and say nothing of it (level
// export's heights.png and objects.csv), replaced in one step: the files are
// written into a new folder beside it, named like a temporary, which then
// takes its place. On Linux the two folders are exchanged (renameat2 with
// RENAME_EXCHANGE) where the file system offers it; elsewhere the old folder
// is first moved aside, then the new one put in its place, so that a kill
// between the two leaves no folder there and the old one beside it. Either
// way the old folder is removed last. A stop point marks every step.
//
// Only a new folder, or one that holds nothing but files of the names given
// (and temporaries of the tool), is replaced: any other file would go with
// the old folder, so such a folder is refused, naming them.
class FolderReplacement {
public:
    // Checks folder and makes the new folder beside it (and the folders to it
    // that are missing). Throws ToolError "SHOWN: why" when folder is a link
    // (never written through), no folder, read-only or holds other files, or
    // when the folder it is in denies writing.
    FolderReplacement(const std::filesystem::path& folder, const std::vector<std::string>& names, std::string shown);
    ~FolderReplacement();  // a new folder not put in place goes, with what is in it
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // The file name of the new folder: checked by the rules against the file
    // of that name in the old folder, whose mode and owner it takes.
    void Add(const std::string& name, const void* bytes, std::size_t length, WriteRules rules);
    // Writes the files, then puts the new folder in place of the old one and
    // removes the old. Throws ToolError.
    void Commit();

private:
    // Throws ToolError "SHOWN: cannot be written: why" unless done.
    void Must(const Expected<void, std::string>& done) const;

    std::filesystem::path folder;  // absolute
    std::filesystem::path fresh;   // the new folder beside it
    std::string shown_;
    std::vector<std::string> names_;
    bool existed_ = false;
    bool placed_ = false;
    WriteBatch batch_;
    std::unique_ptr<HeldTemporary> held_;
};

}  // namespace brevane::tool
