#pragma once

// The file-system calls of the tool's write path, each the platform's own API
// (write/file_system_posix.cpp, write/file_system_windows.cpp). Failures come
// back as false with why set, in the words of data/system_reason.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace brevane::tool {

// What stands at a path, looked at without following a link there.
struct Standing {
    enum class Kind { nothing, file, folder, link, other };
    Kind kind = Kind::nothing;
    std::string what;                // other: "is a named pipe", ...; link: where it points
    std::uint64_t size = 0;          // of a file
    std::vector<std::uint8_t> head;  // a file's first bytes, up to the number asked for
    bool read_only = false;          // its mode (or attribute) denies this user writing it
    unsigned mode = 0;               // permission bits (POSIX)
    long long owner = -1;            // user and group (POSIX)
    long long group = -1;
    std::string problem;  // it could not be looked at, and why; the rest is then unknown
};
Standing Look(const std::filesystem::path& path, std::size_t head_bytes);

// A file made new for writing: nothing of its name may be there.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();  // closes it when still open; the file stays
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // exists is set when the name was taken.
    bool Create(const std::filesystem::path& path, std::string& why, bool& exists);
    bool Write(const void* bytes, std::size_t length, std::string& why);
    // Gives the file the mode of like, and its owner where this process may
    // set it, and closes it. Its bytes reach the disk through PutOnDisk.
    bool Finish(const Standing* like, std::string& why);
    // Closes it unfinished (before it is removed).
    void Close();

private:
    std::intptr_t handle = -1;
};

// Puts files written and closed on the disk, so that a rename after it never
// leaves an empty or partial file behind a crash. A few are synced one by one;
// many at once in one pass over the file system they are on (Linux: syncfs),
// which costs one commit of its journal instead of one per file. False, with
// failed set to the file that could not be synced (or the first of its file
// system) and why, when one fails.
bool PutOnDisk(const std::vector<std::filesystem::path>& files, std::size_t& failed, std::string& why);

// Up to this many files are synced one by one.
constexpr std::size_t kFilesSyncedAlone = 8;

// Renames from over to: to is then the new file, or (on failure) as it was.
bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why);
// Removes a file, or a link itself.
bool RemoveFile(const std::filesystem::path& path, std::string& why);
// Makes one folder (its parent must be there).
bool MakeOneFolder(const std::filesystem::path& path, std::string& why);

std::uint32_t ThisProcess();
// False only when no process of that number is running.
bool ProcessRunning(std::uint32_t process);

// std::filesystem's error in the same words.
std::string Reason(const std::error_code& error);

}  // namespace brevane::tool
