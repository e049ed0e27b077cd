// Removing the held temporaries on SIGINT and SIGTERM. The handler may only
// call what is safe in a signal handler (unlink, signal, raise), so the paths
// are kept as C strings in a list that is changed only while the two signals
// are blocked.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "write/clean_up.h"
#include "write/held_list.h"

namespace brevane::tool {

namespace {

using Node = HeldNode<char*>;

Node* volatile first = nullptr;

sigset_t Stops() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

class Blocked {
public:
    Blocked() {
        const sigset_t stops = Stops();
        sigprocmask(SIG_BLOCK, &stops, &old_);
    }
    ~Blocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

extern "C" void OnStop(int signal_number) {
    RemoveEvery(
        first, [](const char* path) { ::rmdir(path); }, [](const char* path) { ::unlink(path); });
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

}  // namespace

void StartCleanUp() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    action.sa_mask = Stops();
    for (const int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A stop the caller ignores (a background job's SIGINT) stays ignored.
        if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(signal_number, &action, nullptr);
        }
    }
}

HeldTemporary::HeldTemporary(const std::filesystem::path& path, bool folder) {
    std::error_code error;
    const std::string text = std::filesystem::absolute(path, error).native();  // the folder may change after
    auto* held = new Node{new char[text.size() + 1], folder, nullptr, nullptr};
    std::memcpy(held->path, text.c_str(), text.size() + 1);
    const Blocked blocked;
    LinkFirst(first, held);
    node_ = held;
}

HeldTemporary::~HeldTemporary() { Release(); }

void HeldTemporary::Release() {
    auto* held = static_cast<Node*>(node_);
    if (held == nullptr) {
        return;
    }
    {
        const Blocked blocked;
        Unlink(first, held);
    }
    delete[] held->path;
    delete held;
    node_ = nullptr;
}

namespace {
sigset_t waiting_old;
int waiting = 0;
}  // namespace

SignalsWait::SignalsWait() {
    if (waiting++ == 0) {
        const sigset_t stops = Stops();
        sigprocmask(SIG_BLOCK, &stops, &waiting_old);
    }
}

SignalsWait::~SignalsWait() {
    if (--waiting == 0) {
        sigprocmask(SIG_SETMASK, &waiting_old, nullptr);
    }
}

}  // namespace brevane::tool
