// Reading a data file on Windows: CreateFileW on the path's wide string (so
// that folders with any name work), then the decision on the opened handle.
#include "data/file_kind.h"
#include "data/file_read.h"
#include "data/system_reason.h"

#include <windows.h>

namespace brevane {

namespace {

class Handle {
public:
    explicit Handle(HANDLE opened) : handle_(opened) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

FileKind FileKindOfType(unsigned long type) {
    switch (type) {
        case FILE_TYPE_PIPE:
            return FileKind::named_pipe;
        case FILE_TYPE_CHAR:
            return FileKind::device;
        default:
            return FileKind::other;
    }
}

FileRead ReadRegularFile(const std::filesystem::path& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it is named as
    // one instead of failing as "access is denied". Opening never waits: a
    // pipe without a server fails at once, and a device is refused by type
    // before anything is read from it.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) {
            // A link whose target is gone is there, but points at nothing.
            const DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                return Unreadable("is a link to nothing");
            }
            return FileRead{};
        }
        return Unreadable(WindowsReason(error));
    }
    const DWORD type = GetFileType(file.get());
    if (type != FILE_TYPE_DISK) {
        return Unreadable(FileKindWords(FileKindOfType(type)));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) {
        return Unreadable(WindowsReason(GetLastError()));
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Unreadable(FileKindWords(FileKind::folder));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return Unreadable(WindowsReason(GetLastError()));
    }
    FileRead result;
    if (!MakeRoom(size.QuadPart, result)) {
        return result;
    }
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        DWORD got = 0;
        const auto want = static_cast<DWORD>(result.bytes.size() - done);  // at most kDataFileMostBytes
        if (!ReadFile(file.get(), result.bytes.data() + done, want, &got, nullptr)) {
            return Unreadable(WindowsReason(GetLastError()));
        }
        if (got == 0) {
            return Unreadable(EndedEarly(done, result.bytes.size()));
        }
        done += got;
    }
    result.status = FileRead::Status::ok;
    return result;
}

}  // namespace brevane
