#pragma once

// The file-system calls of the tool's write path, each the platform's own API
// (write/file_system_posix.cpp, write/file_system_windows.cpp). A call that
// can fail returns Expected: done, or why not in the words of
// data/system_reason.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/expected.h"

namespace brevane::tool {

// What stands at a path, looked at without following a link there.
struct Standing {
    enum class Kind { nothing, file, folder, link, other };
    Kind kind = Kind::nothing;
    std::string what;                // other: "is a named pipe", ...; link: where it points
    std::uint64_t size = 0;          // of a file
    std::vector<std::uint8_t> head;  // a file's first bytes, up to the number asked for
    // A file's or a folder's mode gives this user's class (its owner, its
    // group, the others; root counts as the owner) no write bit, or the
    // system denies it writing (an access list); on Windows, a file's
    // read-only attribute (a folder's says nothing there).
    bool read_only = false;
    unsigned mode = 0;     // permission bits (POSIX), of a file or a folder
    long long owner = -1;  // user and group (POSIX)
    long long group = -1;
    std::string problem;  // it could not be looked at, and why; the rest is then unknown
};
Standing Look(const std::filesystem::path& path, std::size_t head_bytes);

// The same for a folder on the way to a target, links followed: the folders
// a user names are theirs, wherever they lead.
Standing LookAtFolder(const std::filesystem::path& path);

// A file made new for writing: nothing of its name may be there.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();  // closes it when still open; the file stays
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // taken is set when it fails because the name was taken.
    Expected<void, std::string> Create(const std::filesystem::path& path, bool& taken);
    Expected<void, std::string> Write(const void* bytes, std::size_t length);
    // Gives the file the mode of like, and its owner where this process may
    // set it, and closes it. Its bytes reach the disk through PutOnDisk.
    Expected<void, std::string> Finish(const Standing* like);
    // Closes it unfinished (before it is removed).
    void Close();

private:
    std::intptr_t handle_ = -1;
};

// Puts files written and closed on the disk, so that a rename after it never
// leaves an empty or partial file behind a crash. A few are synced one by one;
// many at once in one pass over the file system they are on (Linux: syncfs),
// which costs one commit of its journal instead of one per file. When one
// fails, why, with failed set to the file that could not be synced (or the
// first of its file system).
Expected<void, std::string> PutOnDisk(const std::vector<std::filesystem::path>& files, std::size_t& failed);

// Up to this many files are synced one by one.
constexpr std::size_t kFilesSyncedAlone = 8;

// Renames from over to: to is then the new file, or (on failure) as it was.
Expected<void, std::string> ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file, or a link itself.
Expected<void, std::string> RemoveFile(const std::filesystem::path& path);
// Makes one folder (its parent must be there).
Expected<void, std::string> MakeOneFolder(const std::filesystem::path& path);

// Gives the folder at path the mode of like, and its owner where this
// process may set it (POSIX; nothing on Windows).
Expected<void, std::string> GiveFolderModeOf(const std::filesystem::path& path, const Standing& like);
// Puts the folder from in the place of the folder to and to in the place of
// from, in one step (Linux: renameat2 with RENAME_EXCHANGE): true when done,
// false when the platform or the file system has no such step (nothing
// changed then), or why it failed.
Expected<bool, std::string> ExchangeFolders(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames the folder from to to, where nothing stands.
Expected<void, std::string> MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes an empty folder.
Expected<void, std::string> RemoveFolder(const std::filesystem::path& path);
// Puts a folder's entries on the disk (the files renamed into it), so that a
// rename of the folder after it never shows a folder short of them after a
// crash. Where a folder cannot be synced on its own (Windows), its files'
// flushes are all there is.
Expected<void, std::string> SyncFolder(const std::filesystem::path& path);

// Ends this process at once, as a kill -9 would: no handler, no clean-up.
[[noreturn]] void KillThisProcess();

std::uint32_t ThisProcess();
// False only when no process of that number is running.
bool ProcessRunning(std::uint32_t process);

// std::filesystem's error in the same words.
std::string Reason(const std::error_code& error);

}  // namespace brevane::tool
