// Removing the held temporaries when the console stops the tool. The console
// runs its handler on a thread of its own, so the list is guarded by a
// critical section, which SignalsWait holds for the length of a batch's
// renames; the temporaries were opened with FILE_SHARE_DELETE, so they can be
// deleted while still open.
#include <windows.h>

#include <string>

#include "write/clean_up.h"
#include "write/held_list.h"

namespace brevane::tool {

namespace {

using Node = HeldNode<std::wstring>;

Node* volatile first = nullptr;

CRITICAL_SECTION& Guard() {
    static CRITICAL_SECTION guard;
    static const bool made = (InitializeCriticalSection(&guard), true);
    (void)made;
    return guard;
}

BOOL WINAPI OnStop(DWORD) {
    EnterCriticalSection(&Guard());
    RemoveEvery(
        first, [](const std::wstring& path) { RemoveDirectoryW(path.c_str()); },
        [](const std::wstring& path) { DeleteFileW(path.c_str()); });
    first = nullptr;
    // The console's own handler then ends the process; the lock is kept so
    // that nothing is made after this.
    return FALSE;
}

}  // namespace

void StartCleanUp() {
    Guard();
    SetConsoleCtrlHandler(OnStop, TRUE);
}

HeldTemporary::HeldTemporary(const std::filesystem::path& path, bool folder) {
    std::error_code error;
    auto* held = new Node{std::filesystem::absolute(path, error).native(), folder, nullptr, nullptr};
    EnterCriticalSection(&Guard());
    LinkFirst(first, held);
    LeaveCriticalSection(&Guard());
    node_ = held;
}

HeldTemporary::~HeldTemporary() { Release(); }

void HeldTemporary::Release() {
    auto* held = static_cast<Node*>(node_);
    if (held == nullptr) {
        return;
    }
    EnterCriticalSection(&Guard());
    Unlink(first, held);
    LeaveCriticalSection(&Guard());
    delete held;
    node_ = nullptr;
}

SignalsWait::SignalsWait() { EnterCriticalSection(&Guard()); }

SignalsWait::~SignalsWait() { LeaveCriticalSection(&Guard()); }

}  // namespace brevane::tool
