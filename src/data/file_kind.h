#pragma once

namespace brevane {

// What stands where a regular file should be, named in the same words by
// every message, of a read or of a write, on every platform.
enum class FileKind { folder, named_pipe, device, socket, other };

constexpr const char* FileKindWords(FileKind kind) {
    switch (kind) {
        case FileKind::folder:
            return "is a folder";
        case FileKind::named_pipe:
            return "is a named pipe";
        case FileKind::device:
            return "is a device";
        case FileKind::socket:
            return "is a socket";
        case FileKind::other:
            break;
    }
    return "is not a regular file";
}

// The kind that a stat mode of no regular file describes (POSIX systems;
// file_read_posix.cpp).
FileKind FileKindOfMode(unsigned mode);

// The kind that GetFileType's answer for no disk file describes (Windows;
// file_read_windows.cpp).
FileKind FileKindOfType(unsigned long type);

}  // namespace brevane
