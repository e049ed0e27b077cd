#pragma once

// The one way the tool writes a file. Every rule a write follows is applied
// here, each kept in a file of its own beside this one:
//   place_rule     no link is written through or replaced; no folder or other
//                  entry is written over; a file whose mode denies the user
//                  writing it is refused (root may write anything);
//   kind_guard     an existing file is replaced only by a file of its own kind
//                  (a PNG by a PNG), unless the rules say force;
//   verify         a data file is never larger than the viewer reads, and is
//                  read back and held against its loader before it replaces
//                  anything;
//   temporary_name the bytes go to a temporary beside the target, renamed over
//                  it only when complete; what a killed run left of a target
//                  is removed by the next write of it;
//   file_system    the new file keeps the old one's mode and owner, and is on
//                  the disk before the rename (the files of a batch all at
//                  once: see PutOnDisk);
//   clean_up       an interrupted run removes its temporaries.
// A failed or refused write leaves the target as it was and nothing beside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/expected.h"
#include "write/clean_up.h"
#include "write/kind_guard.h"

namespace brevane::tool {

struct WriteRules {
    OutputKind kind;
    // Replace a file of another kind. Overrides the kind guard alone: never
    // the link, folder or permission rules, nor the size a data file may have.
    bool force = false;
    // Whether the command has --force, which its refusals then name.
    bool forceable = true;
    // How messages name the target (as the user gave it); its path when empty.
    std::string shown = {};
    // The file this one takes the place of, when that is not the target: a
    // file of a folder that is replaced whole, written into a new folder. The
    // rules look at it as at an existing target, and the new file takes its
    // mode and owner.
    std::filesystem::path replaces = {};
};

// Writes bytes as the whole of target, whose folder must be there. Throws
// ToolError "TARGET: why" when it is refused or fails.
void WriteFile(const std::filesystem::path& target, const void* bytes, std::size_t length, const WriteRules& rules);

// Several files that stand or fall together (a level's heights.png and
// objects.csv, a gallery): each is checked and written beside its target
// first, and only then are all renamed.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();  // removes every temporary not renamed
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Checks target by the rules and writes bytes beside it. Throws ToolError
    // "TARGET: why" when refused or failed.
    void Add(const std::filesystem::path& target, const void* bytes, std::size_t length, const WriteRules& rules);
    // The same, but gives done or why not instead of throwing, for a command
    // that goes on without that file.
    Expected<void, std::string> TryAdd(const std::filesystem::path& target, const void* bytes, std::size_t length,
                                       const WriteRules& rules);
    // A new folder (made by the caller, and held by it until then) that is
    // renamed to target, where nothing stands, in its turn among the renames:
    // the files renamed into it before are on the disk with it.
    void AddFolderMove(const std::filesystem::path& folder, const std::filesystem::path& target,
                       const std::string& shown);
    // Puts every temporary on the disk, then renames each over its target, in
    // the order added, while the stop signals wait. Throws ToolError naming a
    // target whose sync or rename failed.
    void Commit();

private:
    struct Entry {
        std::filesystem::path target;
        std::filesystem::path temporary;
        std::string shown;
        std::unique_ptr<HeldTemporary> held;
        bool folder = false;  // AddFolderMove's: nothing of it is held here
    };
    // The temporaries of earlier runs in folder, listed once per batch, so that
    // a batch of many files in one folder lists it once.
    const std::vector<std::string>& TemporariesIn(const std::filesystem::path& folder);
    void RemoveLeftovers(const std::filesystem::path& target);
    // CheckFolder of folder, looked at once per batch.
    const Expected<void, std::string>& CheckFolderOnce(const std::filesystem::path& folder);

    std::vector<Entry> entries_;
    std::map<std::filesystem::path, std::vector<std::string>> listed_;
    std::map<std::filesystem::path, Expected<void, std::string>> folders_;
    unsigned count_ = 0;
};

}  // namespace brevane::tool
