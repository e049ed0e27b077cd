// The write path's file-system calls on Windows: the wide API, so that any
// name works, and handles that let another thread delete a file still open
// (the console's Ctrl-C handler removes temporaries so).
#include <windows.h>

#include "data/file_kind.h"
#include "data/system_reason.h"
#include "write/file_system.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Must directly follow the failed call: another Windows call in between may overwrite the last
// error.
std::string LastReason() { return WindowsReason(GetLastError()); }

using Done = Expected<void, std::string>;

// A call's result: done when it returned nonzero, else why not.
Done DoneIf(BOOL result) { return result ? Done() : Unexpected(LastReason()); }

}  // namespace

// A missing path comes back as a Standing left at its defaults, while other failures fill problem.
// Attributes settle links and folders without opening anything; only what remains is opened.
Standing Look(const fs::path& path, std::size_t head_bytes) {
    Standing standing;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            standing.problem = WindowsReason(error);
        }
        return standing;
    }
    // Tested before the directory bit, because a link to a folder carries both: 0x410 is 0x400 for
    // the reparse point and 0x10 for the directory. In the other order such a link would pass as a
    // plain folder.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        standing.kind = Standing::Kind::link;
        std::error_code ignored;
        standing.what = fs::read_symlink(path, ignored).string();
        return standing;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        standing.kind = Standing::Kind::folder;
        return standing;
    }
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        standing.kind = Standing::Kind::file;
        standing.problem = LastReason();
        return standing;
    }
    // Device names such as NUL open like files, so the handle has to tell them from a file on a
    // disk.
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(file);
        standing.kind = Standing::Kind::other;
        standing.what = FileKindWords(FileKindOfType(type));
        return standing;
    }
    standing.kind = Standing::Kind::file;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size)) {
        standing.size = static_cast<std::uint64_t>(size.QuadPart);
    }
    standing.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (head_bytes > 0) {
        standing.head.resize(head_bytes);
        DWORD got = 0;
        // Asked for 65536 bytes, a file of 10 gives got = 10 and the head shrinks to 10. A failed
        // read leaves the head empty and sets no problem.
        if (!ReadFile(file, standing.head.data(), static_cast<DWORD>(head_bytes), &got, nullptr)) {
            got = 0;
        }
        standing.head.resize(got);
    }
    CloseHandle(file);
    return standing;
}

// Goes by the attributes alone, without Look's test for reparse points: a link to a folder has the
// directory bit and counts as a folder.
Standing LookAtFolder(const fs::path& path) {
    Standing standing;
    const DWORD attributes = GetFileAttributesW(path.c_str());  // links followed
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            standing.problem = WindowsReason(error);
        }
        return standing;
    }
    // A folder's read-only attribute only marks it for Explorer (Documents
    // and the Desktop have it): it does not deny writing into it.
    standing.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Standing::Kind::folder : Standing::Kind::file;
    return standing;
}

NewFile::~NewFile() {
    if (handle_ != -1) {
        CloseHandle(AsHandle(handle_));
    }
}

void NewFile::Close() {
    if (handle_ != -1) {
        CloseHandle(AsHandle(handle_));
        handle_ = -1;
    }
}

Done NewFile::Create(const fs::path& path, bool& taken) {
    // CREATE_NEW tests for the name and makes the file in one step, so two runs cannot both get
    // it. taken is set only on failure, and tells a name in use from, say, a denied folder.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return Unexpected(WindowsReason(error));
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return {};
}

Done NewFile::Write(const void* bytes, std::size_t length) {
    const auto* at = static_cast<const char*>(bytes);
    while (length > 0) {
        // WriteFile counts in 32 bits, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1 and
        // 0.5. A call that wrote nothing counts as a failure, or the loop might never end.
        const DWORD want = static_cast<DWORD>(length < (1u << 30) ? length : (1u << 30));
        DWORD done = 0;
        if (!WriteFile(AsHandle(handle_), at, want, &done, nullptr) || done == 0) {
            return Unexpected(LastReason());
        }
        at += done;
        length -= done;
    }
    return {};
}

Done NewFile::Finish(const Standing*) {
    // Windows files carry no POSIX mode; a read-only one is refused before this.
    const HANDLE file = AsHandle(handle_);
    // Cleared before the close, so that the destructor does not close the same handle again, even
    // when this close fails.
    handle_ = -1;
    return DoneIf(CloseHandle(file));
}

Done PutOnDisk(const std::vector<fs::path>& files, std::size_t& failed) {
    // Flushing a whole volume takes an administrator, so each file is flushed
    // on its own, however many there are.
    for (std::size_t i = 0; i < files.size(); ++i) {
        // FlushFileBuffers needs a handle with write access. NewFile does not share writing, so
        // its file must be through Finish or Close before it can be opened here.
        const HANDLE file = CreateFileW(files[i].c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            failed = i;
            return Unexpected(LastReason());
        }
        // The reason is taken before CloseHandle can change the last error.
        const Done flushed = DoneIf(FlushFileBuffers(file));
        CloseHandle(file);
        if (!flushed) {
            failed = i;
            return flushed;
        }
    }
    return {};
}

Done ReplaceWith(const fs::path& from, const fs::path& to) {
    return DoneIf(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

Done RemoveFile(const fs::path& path) { return DoneIf(DeleteFileW(path.c_str())); }

Done MakeOneFolder(const fs::path& path) { return DoneIf(CreateDirectoryW(path.c_str(), nullptr)); }

Done GiveFolderModeOf(const fs::path&, const Standing&) { return {}; }

// False is no error: it sends FolderReplacement::Commit to its two moves.
Expected<bool, std::string> ExchangeFolders(const fs::path&, const fs::path&) {
    return false;  // Windows has no such step
}

Done MoveFolder(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when something already has the new name.
    return DoneIf(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH));
}

// Takes an empty folder only, which RemoveMade counts on to spare files it does not know.
Done RemoveFolder(const fs::path& path) { return DoneIf(RemoveDirectoryW(path.c_str())); }

Done SyncFolder(const fs::path&) { return {}; }

void KillThisProcess() {
    TerminateProcess(GetCurrentProcess(), 137);
    ExitProcess(137);  // not reached
}

std::uint32_t ThisProcess() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

bool ProcessRunning(std::uint32_t process) {
    const HANDLE running = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (running == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    }
    // An ended process can still be opened while someone holds a handle to it; the wait of zero
    // milliseconds then finds it signalled. A failed wait counts as running.
    const bool ended = WaitForSingleObject(running, 0) == WAIT_OBJECT_0;
    CloseHandle(running);
    return !ended;
}

std::string Reason(const std::error_code& error) {
    // The category decides how the number is read: 5 is an input/output error as errno but denied
    // access as a Windows code.
    if (error.category() == std::generic_category()) {
        return SystemReason(error.value());
    }
    if (error.category() == std::system_category()) {
        return WindowsReason(static_cast<unsigned long>(error.value()));
    }
    return error.message();
}

}  // namespace brevane::tool
