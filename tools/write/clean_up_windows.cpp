// Removing the held temporaries when the console stops the tool. The console
// runs its handler on a thread of its own, so the list is guarded by a
// critical section, which SignalsWait holds for the length of a batch's
// renames; the temporaries were opened with FILE_SHARE_DELETE, so they can be
// deleted while still open.
#include <windows.h>

#include <string>

#include "write/clean_up.h"

namespace brevane::tool {

namespace {

struct Node {
    std::wstring path;
    bool folder;
    Node* previous;
    Node* next;
};

Node* first = nullptr;

CRITICAL_SECTION& Guard() {
    static CRITICAL_SECTION guard;
    static const bool made = (InitializeCriticalSection(&guard), true);
    (void)made;
    return guard;
}

BOOL WINAPI OnStop(DWORD) {
    EnterCriticalSection(&Guard());
    // The latest first: the files inside a folder before the folder.
    for (Node* node = first; node != nullptr; node = node->next) {
        if (node->folder) {
            RemoveDirectoryW(node->path.c_str());
        } else {
            DeleteFileW(node->path.c_str());
        }
    }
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
    held->next = first;
    if (first != nullptr) {
        first->previous = held;
    }
    first = held;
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
    if (held->previous != nullptr) {
        held->previous->next = held->next;
    } else if (first == held) {
        first = held->next;
    }
    if (held->next != nullptr) {
        held->next->previous = held->previous;
    }
    LeaveCriticalSection(&Guard());
    delete held;
    node_ = nullptr;
}

SignalsWait::SignalsWait() { EnterCriticalSection(&Guard()); }

SignalsWait::~SignalsWait() { LeaveCriticalSection(&Guard()); }

}  // namespace brevane::tool
