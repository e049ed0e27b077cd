#pragma once

#include <filesystem>

namespace brevane::tool {

// Temporaries must not outlive a stopped run. Once StartCleanUp has run, an
// interrupt or a request to end (SIGINT and SIGTERM; Ctrl-C, Ctrl-Break and
// the console's closing on Windows) first removes every temporary still held,
// then ends the tool as that signal would. What SIGKILL leaves behind cannot
// be helped here: data/temporary_name.h says how it is known and removed.
void StartCleanUp();

// One temporary, held for removal from its making until Release (it was
// renamed over its target, or removed). A folder is removed once the files
// held after it are (a stop while the files are written into it leaves it
// empty).
class HeldTemporary {
public:
    explicit HeldTemporary(const std::filesystem::path& path, bool folder = false);
    ~HeldTemporary();
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;
    void Release();

private:
    void* node_ = nullptr;
};

// While one lives, those signals wait: the renames of a batch are never
// parted by them, so a stopped run leaves the old files or all the new ones.
class SignalsWait {
public:
    SignalsWait();
    ~SignalsWait();
    SignalsWait(const SignalsWait&) = delete;
    SignalsWait& operator=(const SignalsWait&) = delete;
};

}  // namespace brevane::tool
