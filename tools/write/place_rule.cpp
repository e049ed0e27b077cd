#include "write/place_rule.h"

#include "data/file_kind.h"
#include "data/utf8_path.h"
#include "report/tool_error.h"

namespace brevane::tool {

namespace fs = std::filesystem;

std::string PlaceRefusal(const Standing& old) {
    if (!old.problem.empty()) {
        return "cannot be written: " + old.problem;
    }
    switch (old.kind) {
        case Standing::Kind::nothing:
            return "";
        case Standing::Kind::link:
            return "is a link to " + old.what + ", which the tool neither writes through nor replaces";
        case Standing::Kind::folder:
            return FileKindWords(FileKind::folder);
        case Standing::Kind::other:
            return old.what;
        case Standing::Kind::file:
            break;
    }
    if (old.read_only) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", old.mode);
        return old.mode != 0 ? std::string("is read-only (mode ") + mode + "), which the tool does not override"
                             : "is read-only, which the tool does not override";
    }
    return "";
}

fs::path ToolFolderIn(const fs::path& parent, const std::string& name) {
    const fs::path folder = parent / Utf8Path(name);
    const Standing standing = Look(folder, 0);
    std::string why;
    if (standing.kind == Standing::Kind::folder) {
        return folder;
    }
    if (standing.kind == Standing::Kind::nothing && standing.problem.empty()) {
        if (MakeOneFolder(folder, why)) {
            return folder;
        }
        throw ToolError(Utf8Text(folder) + ": cannot be made: " + why);
    }
    if (standing.kind == Standing::Kind::link) {
        throw ToolError(Utf8Text(folder) + ": is a link to " + standing.what +
                        "; the tool writes only inside the folder it was given, never through a link in it");
    }
    why = standing.kind == Standing::Kind::file ? "is a file" : PlaceRefusal(standing);
    throw ToolError(Utf8Text(folder) + ": " + why + ", where the tool puts a folder");
}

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
