// The write path's file-system calls on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "data/file_kind.h"
#include "data/system_reason.h"
#include "write/file_system.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

using Done = Expected<void, std::string>;

// The reason of the call that just failed.
Unexpected<std::string> Failed(int error = errno) { return Unexpected(SystemReason(error)); }

// A call's result: done when it returned 0, else why not.
Done DoneIf(int result) { return result == 0 ? Done() : Failed(); }

bool InGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The write bit of this user's class: the owner's for the owner and for root
// (which the system would let write anything: a mode that denies writing is
// the owner's word, and root is held to it), else the group's, else the others'.
bool ModeDeniesWriting(const struct stat& info) {
    const uid_t user = ::geteuid();
    const mode_t bit = user == 0 || info.st_uid == user ? S_IWUSR : InGroup(info.st_gid) ? S_IWGRP : S_IWOTH;
    return (info.st_mode & bit) == 0;
}

void TakeOwnership(const char* path, const struct stat& info, Standing& standing) {
    standing.mode = static_cast<unsigned>(info.st_mode & 07777);
    standing.owner = info.st_uid;
    standing.group = info.st_gid;
    // An access list may deny what the mode grants.
    standing.read_only =
        ModeDeniesWriting(info) || (::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

}  // namespace

Standing Look(const fs::path& path, std::size_t head_bytes) {
    Standing standing;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            standing.problem = SystemReason(errno);
        }
        return standing;
    }
    if (S_ISLNK(info.st_mode)) {
        standing.kind = Standing::Kind::link;
        std::error_code ignored;
        standing.what = fs::read_symlink(path, ignored).string();
        return standing;
    }
    if (S_ISDIR(info.st_mode)) {
        standing.kind = Standing::Kind::folder;
        TakeOwnership(path.c_str(), info, standing);
        return standing;
    }
    if (!S_ISREG(info.st_mode)) {
        standing.kind = Standing::Kind::other;
        standing.what = FileKindWords(FileKindOfMode(info.st_mode));
        return standing;
    }
    standing.kind = Standing::Kind::file;
    standing.size = static_cast<std::uint64_t>(info.st_size);
    TakeOwnership(path.c_str(), info, standing);
    if (head_bytes > 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            standing.head.resize(head_bytes);
            const ssize_t got = ::read(fd, standing.head.data(), head_bytes);
            standing.head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            ::close(fd);
        }
    }
    return standing;
}

Standing LookAtFolder(const fs::path& path) {
    Standing standing;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            standing.problem = SystemReason(errno);
        }
        return standing;
    }
    if (!S_ISDIR(info.st_mode)) {
        standing.kind = S_ISREG(info.st_mode) ? Standing::Kind::file : Standing::Kind::other;
        standing.what = FileKindWords(FileKindOfMode(info.st_mode));
        return standing;
    }
    standing.kind = Standing::Kind::folder;
    TakeOwnership(path.c_str(), info, standing);
    return standing;
}

NewFile::~NewFile() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

void NewFile::Close() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

Done NewFile::Create(const fs::path& path, bool& taken) {
    // O_EXCL: never an existing file, and never through a link of that name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        return Failed();
    }
    handle_ = fd;
    return {};
}

Done NewFile::Write(const void* bytes, std::size_t length) {
    const auto* at = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t done = ::write(static_cast<int>(handle_), at, length);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return Failed(done < 0 ? errno : ENOSPC);
        }
        at += done;
        length -= static_cast<std::size_t>(done);
    }
    return {};
}

Done NewFile::Finish(const Standing* like) {
    const int fd = static_cast<int>(handle_);
    Done done;
    if (like != nullptr) {
        // The owner first: changing it clears the set-id bits the mode then restores.
        if (::fchown(fd, static_cast<uid_t>(like->owner), static_cast<gid_t>(like->group)) != 0) {
            // The group alone, if that may be; a (void) cast does not quiet a fortified fchown.
            [[maybe_unused]] const int group_only =
                ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(like->group));
        }
        done = DoneIf(::fchmod(fd, static_cast<mode_t>(like->mode)));
    }
    handle_ = -1;
    if (::close(fd) != 0 && done) {
        done = Failed();
    }
    return done;
}

namespace {

// Opens what was written before (a file, or a folder with O_DIRECTORY) and
// puts it on the disk with sync (fsync, or syncfs for its whole file system),
// which takes any open file.
Done SyncWritten(const fs::path& path, int flags, int (*sync)(int)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags);
    if (fd < 0) {
        return Failed();
    }
    const Done done = DoneIf(sync(fd));
    ::close(fd);
    return done;
}

}  // namespace

Done PutOnDisk(const std::vector<fs::path>& files, std::size_t& failed) {
#ifdef __linux__
    if (files.size() > kFilesSyncedAlone) {
        // One pass for each file system the files are on: the first file found
        // on it stands for them all. The files of one folder are on its file
        // system, so each folder is looked at once.
        std::vector<fs::path> folders;
        std::vector<dev_t> synced;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const fs::path folder = files[i].parent_path();
            if (std::find(folders.begin(), folders.end(), folder) != folders.end()) {
                continue;
            }
            folders.push_back(folder);
            struct stat info {};
            if (::lstat(files[i].c_str(), &info) != 0) {
                failed = i;
                return Failed();
            }
            if (std::find(synced.begin(), synced.end(), info.st_dev) != synced.end()) {
                continue;
            }
            if (Done done = SyncWritten(files[i], O_NOCTTY, ::syncfs); !done) {
                failed = i;
                return done;
            }
            synced.push_back(info.st_dev);
        }
        return {};
    }
#endif
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (Done done = SyncWritten(files[i], O_NOCTTY, ::fsync); !done) {
            failed = i;
            return done;
        }
    }
    return {};
}

Done ReplaceWith(const fs::path& from, const fs::path& to) { return DoneIf(::rename(from.c_str(), to.c_str())); }

Done RemoveFile(const fs::path& path) { return DoneIf(::unlink(path.c_str())); }

Done MakeOneFolder(const fs::path& path) { return DoneIf(::mkdir(path.c_str(), 0777)); }

Done GiveFolderModeOf(const fs::path& path, const Standing& like) {
    if (::lchown(path.c_str(), static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) != 0) {
        // The group alone, if that may be (kept in a name: a fortified lchown is not quieted by a cast).
        [[maybe_unused]] const int group_only =
            ::lchown(path.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(like.group));
    }
    return DoneIf(::chmod(path.c_str(), static_cast<mode_t>(like.mode)));
}

Expected<bool, std::string> ExchangeFolders(const fs::path& from, const fs::path& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        return true;
    }
    // EINVAL: the file system has no exchange (or one is not a folder, which the caller has seen to).
    if (errno == EINVAL || errno == ENOSYS) {
        return false;
    }
    return Failed();
#else
    (void)from;
    (void)to;
    return false;
#endif
}

Done MoveFolder(const fs::path& from, const fs::path& to) {
    // rename alone would replace an empty folder that came to stand at to.
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return Failed();
    }
#endif
    return DoneIf(::rename(from.c_str(), to.c_str()));  // the file system has no such rename
}

Done RemoveFolder(const fs::path& path) { return DoneIf(::rmdir(path.c_str())); }

Done SyncFolder(const fs::path& path) { return SyncWritten(path, O_DIRECTORY, ::fsync); }

void KillThisProcess() {
    ::raise(SIGKILL);
    ::_exit(137);  // not reached
}

std::uint32_t ThisProcess() { return static_cast<std::uint32_t>(::getpid()); }

bool ProcessRunning(std::uint32_t process) {
    return process == 0 || ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

std::string Reason(const std::error_code& error) {
    return error.category() == std::generic_category() || error.category() == std::system_category()
               ? SystemReason(error.value())
               : error.message();
}

}  // namespace brevane::tool
