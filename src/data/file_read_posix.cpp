// Reading a data file on POSIX systems: open(2) with O_NONBLOCK, then fstat(2)
// on the descriptor, so that what is decided is what was opened.
#include "data/file_kind.h"
#include "data/file_read.h"
#include "data/system_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brevane {

namespace {

class Descriptor {
public:
    explicit Descriptor(int opened) : fd_(opened) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileKind FileKindOfMode(unsigned mode) {
    if (S_ISDIR(mode)) {
        return FileKind::folder;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::named_pipe;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileKind::device;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::socket;
    }
    return FileKind::other;
}

FileRead ReadRegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a named pipe with no writer would otherwise wait for
    // one for ever. On a regular file it changes nothing.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            FileRead missing;
            struct stat link {};
            // A link whose target is gone is there, but points at nothing.
            if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                std::error_code ignored;
                return Unreadable("is a link to " + std::filesystem::read_symlink(path, ignored).string() +
                                  ", which is not there");
            }
            return missing;
        }
        return Unreadable(SystemReason(error));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return Unreadable(SystemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Unreadable(FileKindWords(FileKindOfMode(info.st_mode)));
    }
    FileRead result;
    if (!MakeRoom(info.st_size, result)) {
        return result;
    }
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t got = ::read(file.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Unreadable(SystemReason(errno));
        }
        if (got == 0) {
            return Unreadable(EndedEarly(done, result.bytes.size()));
        }
        done += static_cast<std::size_t>(got);
    }
    result.status = FileRead::Status::ok;
    return result;
}

}  // namespace brevane
