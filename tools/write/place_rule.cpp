/*
 * Judges whether a path may be written to, and makes the folders that a write needs. CheckPlace
 * and CheckFolder hand a refusal back as words, while the functions that make or open folders turn
 * it into a ToolError and stop at the first fault. Folders made here go through MakeFolderOnce
 * into one list that lasts as long as the process, and RemoveFoldersMade uses it to undo a command
 * that failed.
 */
#include "write/place_rule.h"

#include <cstdio>
#include <vector>

#include "data/file_kind.h"
#include "data/utf8_path.h"
#include "report/tool_error.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// The folders this run made, in the order made.
std::vector<fs::path>& FoldersMade() {
    static std::vector<fs::path> made;
    return made;
}

// Only a success is recorded, so RemoveFoldersMade does not try a folder whose making failed.
Expected<void, std::string> MakeFolderOnce(const fs::path& folder) {
    Expected<void, std::string> made = MakeOneFolder(folder);
    if (made) {
        FoldersMade().push_back(folder);
    }
    return made;
}

}  // namespace

std::string ReadOnlyRefusal(const Standing& standing) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", standing.mode);
    // A mode of 0 leaves out the bracket; otherwise four octal digits are shown, so the mode bits
    // r-xr-xr-x read as 0555.
    return standing.mode != 0 ? std::string("is read-only (mode ") + mode + "), which the tool does not override"
                              : "is read-only, which the tool does not override";
}

void RemoveFoldersMade() {
    // Backwards, because a folder can go only after those made inside it: with out and then out/a
    // in the list, out/a is tried first.
    std::vector<fs::path>& made = FoldersMade();
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        (void)RemoveFolder(*folder);  // not when it holds anything
    }
    // A second call then does not remove a folder that something else has made at one of these
    // paths since.
    made.clear();
}

Expected<void, std::string> CheckPlace(const Standing& old) {
    if (!old.problem.empty()) {
        return Unexpected("cannot be written: " + old.problem);
    }
    // Only an existing file leaves the switch by its break and goes on to the mode test. Where
    // nothing stands the answer is done at once; whether its folder takes a new file is for
    // CheckFolder to say.
    switch (old.kind) {
        case Standing::Kind::nothing:
            return {};
        case Standing::Kind::link:
            return Unexpected("is a link to " + old.what + ", which the tool neither writes through nor replaces");
        case Standing::Kind::folder:
            return Unexpected(FileKindWords(FileKind::folder));
        case Standing::Kind::other:
            return Unexpected(old.what);
        case Standing::Kind::file:
            break;
    }
    if (old.read_only) {
        return Unexpected(ReadOnlyRefusal(old));
    }
    return {};
}

// Refuses one case alone, a folder that stands there read-only. A missing folder passes too, so
// done does not mean that the folder exists.
Expected<void, std::string> CheckFolder(const fs::path& folder) {
    const Standing standing = LookAtFolder(folder);
    if (standing.kind != Standing::Kind::folder || !standing.read_only) {
        return {};
    }
    return Unexpected("its folder " + Utf8Text(folder) + " " + ReadOnlyRefusal(standing));
}

void MakeFolders(const fs::path& folder) {
    fs::path whole = folder.lexically_normal();
    // Without this, "out/" and its parent path "out" would both enter the list of missing folders,
    // though they are one folder.
    if (!whole.empty() && whole.filename().empty()) {
        whole = whole.parent_path();  // "out/"
    }
    // The folders to make, from the innermost that is missing outwards.
    std::vector<fs::path> missing;
    fs::path at = whole;
    while (!at.empty() && at != at.root_path()) {
        const Standing standing = LookAtFolder(at);
        if (standing.kind == Standing::Kind::folder) {
            break;
        }
        // Whatever else stands on the way, or cannot be looked at, ends the climb before a single
        // folder is made.
        if (standing.kind != Standing::Kind::nothing || !standing.problem.empty()) {
            const std::string why = !standing.problem.empty()               ? standing.problem
                                    : standing.kind == Standing::Kind::file ? "a file stands there"
                                                                            : standing.what;
            throw ToolError(Utf8Text(at) + ": cannot be made: " + why);
        }
        missing.push_back(at);
        if (!at.has_parent_path() || at.parent_path() == at) {
            break;
        }
        at = at.parent_path();
    }
    // Nothing is missing when the folder already stands, or when the path is empty or a root, for
    // which the loop does not run.
    if (missing.empty()) {
        return;
    }
    // Only the outermost missing folder goes into one that was there before, so that one alone is
    // checked. For out/a/b with only out there, the list holds out/a/b and out/a, and the folder
    // checked is out. A relative path with no part standing has an empty parent here, which means
    // the current folder.
    const fs::path parent = missing.back().parent_path();
    if (const auto open = CheckFolder(parent.empty() ? fs::path(".") : parent); !open) {
        throw ToolError(Utf8Text(missing.back()) + ": cannot be made: " + open.error());
    }
    // From the outermost inwards, as each folder needs its parent. If one fails, those made before
    // it stay in the shared list for RemoveFoldersMade.
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (const auto made = MakeFolderOnce(*part); !made) {
            throw ToolError(Utf8Text(*part) + ": cannot be made: " + made.error());
        }
    }
}

void OpenOutputFolder(const fs::path& folder, const std::string& shown) {
    fs::path whole = folder.lexically_normal();
    if (!whole.empty() && whole.filename().empty()) {
        whole = whole.parent_path();  // "out/": the folder itself, not what is inside it
    }
    // No first bytes are asked for, since only the kind, the mode and a problem matter here.
    const Standing standing = Look(whole, 0);
    if (!standing.problem.empty()) {
        throw ToolError(shown + ": cannot be written: " + standing.problem);
    }
    switch (standing.kind) {
        case Standing::Kind::nothing:
            MakeFolders(whole);
            return;
        case Standing::Kind::link:
            throw ToolError(shown + ": is a link to " + standing.what +
                            "; the tool never writes through a link that ends a path (give the folder itself)");
        case Standing::Kind::folder:
            if (standing.read_only) {
                throw ToolError(shown + ": " + ReadOnlyRefusal(standing));
            }
            return;
        case Standing::Kind::file:
            throw ToolError(shown + ": is a file, not a folder");
        case Standing::Kind::other:
            throw ToolError(shown + ": " + standing.what + ", not a folder");
    }
}

// Makes the last part alone, unlike MakeFolders, so parent is expected to stand already.
fs::path ToolFolderIn(const fs::path& parent, const std::string& name) {
    const fs::path folder = parent / Utf8Path(name);
    const Standing standing = Look(folder, 0);
    if (standing.kind == Standing::Kind::folder) {
        return folder;
    }
    // Making is tried only when the look itself went well; nothing together with a problem goes on
    // to the refusal at the end.
    if (standing.kind == Standing::Kind::nothing && standing.problem.empty()) {
        if (const auto open = CheckFolder(parent); !open) {
            throw ToolError(Utf8Text(folder) + ": cannot be made: " + open.error());
        }
        if (const auto made = MakeFolderOnce(folder); !made) {
            throw ToolError(Utf8Text(folder) + ": cannot be made: " + made.error());
        }
        return folder;
    }
    if (standing.kind == Standing::Kind::link) {
        throw ToolError(Utf8Text(folder) + ": is a link to " + standing.what +
                        "; the tool writes only inside the folder it was given, never through a link in it");
    }
    // Neither a folder nor nothing: a file, another entry, or what cannot be looked at.
    const std::string why = standing.kind == Standing::Kind::file ? "is a file" : CheckPlace(standing).error();
    // CheckPlace has an error to give above, because what reaches it is another kind of entry or a
    // Standing with a problem, and it refuses both.
    throw ToolError(Utf8Text(folder) + ": " + why + ", where the tool puts a folder");
}

// False also when either path cannot be resolved, so false does not prove that path lies outside.
bool LiesInside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path inner = fs::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const fs::path outer = fs::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    // Compared part by part, not as text: /data/out2 is not inside /data/out, since the parts out2
    // and out differ. A path equal to folder counts as inside.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) {
            break;  // the trailing empty part of "folder/"
        }
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

}  // namespace brevane::tool
