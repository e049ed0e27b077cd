#pragma once

// The list of held temporaries that both platforms' clean-up keep: newest
// first, so that a stop removes the files inside a folder before the folder.
// It is plain pointer work, safe in a POSIX signal handler; each platform
// changes it only under its own guard (blocked signals, a critical section).

namespace brevane::tool {

// A held temporary: Path is how the platform's removal calls take it.
template <class Path>
struct HeldNode {
    Path path;
    bool folder;
    HeldNode* previous;
    HeldNode* next;
};

// held becomes the first of the list that first begins.
template <class Node>
void LinkFirst(Node* volatile& first, Node* held) {
    held->next = first;
    if (first != nullptr) {
        first->previous = held;
    }
    first = held;
}

// held leaves the list; a list that a stop emptied is left empty.
template <class Node>
void Unlink(Node* volatile& first, Node* held) {
    if (held->previous != nullptr) {
        held->previous->next = held->next;
    } else if (first == held) {
        first = held->next;
    }
    if (held->next != nullptr) {
        held->next->previous = held->previous;
    }
}

// Every temporary of the list removed, the newest first: a folder by
// remove_folder, a file by remove_file.
template <class Node, class RemoveFolder, class RemoveFile>
void RemoveEvery(Node* first, RemoveFolder remove_folder, RemoveFile remove_file) {
    for (Node* node = first; node != nullptr; node = node->next) {
        if (node->folder) {
            remove_folder(node->path);
        } else {
            remove_file(node->path);
        }
    }
}

}  // namespace brevane::tool
