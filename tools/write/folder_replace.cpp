/*
 * Replaces a folder as a whole by filling a new one beside it and then swapping the two. The
 * constructor checks the target and makes the new folder, Add hands files to a WriteBatch aimed
 * there, and Commit writes them and makes the swap. existed_ records whether there was an old
 * folder and so picks Commit's way. Until placed_ is set the new folder is provisional, and the
 * destructor removes it when Commit fails or is never called.
 */
#include "write/folder_replace.h"

#include <algorithm>
#include <utility>

#include "data/temporary_name.h"
#include "data/utf8_path.h"
#include "report/tool_error.h"
#include "write/file_system.h"
#include "write/place_rule.h"
#include "write/stop_point.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// Tries this many names for the new folder: another run may make one beside
// the same folder at the same moment.
constexpr unsigned kFolderNameTries = 16;

fs::path Whole(const fs::path& path) {
    std::error_code error;
    fs::path whole = fs::absolute(path, error).lexically_normal();
    if (error) {
        whole = path.lexically_normal();
    }
    // A trailing separator gives an empty last name. Left so, parent_path() of "/a/out/" would be
    // "/a/out", and the new folder would be made inside the one it is to replace.
    if (!whole.empty() && whole.filename().empty()) {
        whole = whole.parent_path();  // "out/"
    }
    return whole;
}

std::vector<std::string> EntriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the list silently, so a folder that cannot be opened yields no names. The list
    // is complete before RemoveMade deletes anything, so no removal disturbs the iteration.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        names.push_back(Utf8Text(it->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Among(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Removes the files of a folder the tool made (or the old one it replaced):
// the files of those names and the tool's temporaries, then the folder.
// Anything else stays, and so does the folder then.
void RemoveMade(const fs::path& path, const std::vector<std::string>& names, bool mark_points) {
    bool first = true;
    for (const std::string& name : EntriesOf(path)) {
        const fs::path file = path / Utf8Path(name);
        // The order of the tests matters: name and kind come before the removal, so links and
        // subfolders stay; mark_points comes after it, so it governs the stop point and not what
        // is removed.
        if ((Among(names, name) || IsTemporaryName(name)) && Look(file, 0).kind == Standing::Kind::file &&
            RemoveFile(file) && mark_points && first) {
            first = false;
            StopPoint("a file of the old folder is removed");
        }
    }
    (void)RemoveFolder(path);
}

}  // namespace

FolderReplacement::FolderReplacement(const fs::path& target, const std::vector<std::string>& own, std::string named)
    : folder(Whole(target)), shown_(std::move(named)), names_(own) {
    const Standing standing = Look(folder, 0);
    // Comes before the switch: when Look fails to read the attributes on Windows, it leaves the
    // same kind as for a missing path.
    if (!standing.problem.empty()) {
        throw ToolError(shown_ + ": cannot be written: " + standing.problem);
    }
    switch (standing.kind) {
        case Standing::Kind::nothing:
            break;
        case Standing::Kind::folder:
            if (standing.read_only) {
                throw ToolError(shown_ + ": " + ReadOnlyRefusal(standing));
            }
            existed_ = true;
            break;
        default:
            OpenOutputFolder(folder, shown_);  // refuses it, in the words of every output folder
    }
    if (existed_) {
        std::vector<std::string> others;
        for (const std::string& name : EntriesOf(folder)) {
            if (!Among(names_, name) && !IsTemporaryName(name)) {
                others.push_back(name);
            }
        }
        if (!others.empty()) {
            std::string few;
            for (std::size_t i = 0; i < others.size() && i < 3; ++i) {
                few += (i == 0 ? "" : ", ") + others[i];
            }
            throw ToolError(shown_ + ": holds other files than the ones it writes (" + few +
                            (others.size() > 3 ? ", ..." : "") +
                            "), which would go with the folder it replaces whole; give a new or empty folder");
        }
    }
    const fs::path parent = folder.parent_path();
    MakeFolders(parent);
    if (const Expected<void, std::string> open = CheckFolder(parent); !open) {
        throw ToolError(shown_ + ": cannot be written: " + open.error());
    }
    // What a killed run left beside it: a new folder never put in place, or
    // the old one never removed.
    const std::string folder_name = Utf8Text(folder.filename());
    for (const std::string& name : EntriesOf(parent)) {
        std::uint32_t process = 0;
        const fs::path leftover = parent / Utf8Path(name);
        // Folders of this process are skipped, since another replacement in it may be using them,
        // and so are those of processes still running. A process number in use again only keeps a
        // leftover longer.
        if (IsTemporaryOf(name, folder_name, process) && process != ThisProcess() && !ProcessRunning(process) &&
            Look(leftover, 0).kind == Standing::Kind::folder) {
            RemoveMade(leftover, names_, false);
        }
    }
    // Starts as a failure so that the loop makes its first try. Any failure moves on to the next
    // name, and the last reason is the one reported.
    Expected<void, std::string> made = Unexpected(std::string());
    {
        // A stop between the making and the holding would leave the folder.
        const SignalsWait waiting;
        for (unsigned tries = 0; tries < kFolderNameTries && !made; ++tries) {
            // The numbers 0x8000 to 0x800F here and 0xC000 to 0xC00F in Commit keep the names for
            // the new folder and the old one apart.
            fresh = parent / TemporaryName(folder_name, ThisProcess(), 0x8000u + tries);
            made = MakeOneFolder(fresh);
        }
        if (made) {
            held_ = std::make_unique<HeldTemporary>(fresh, true);
        }
    }
    Must(made);
    if (existed_) {
        Must(GiveFolderModeOf(fresh, standing));
    }
    StopPoint("the new folder is made");
}

FolderReplacement::~FolderReplacement() {
    if (!placed_ && !fresh.empty()) {
        RemoveMade(fresh, names_, false);
    }
}

// name should be one of those given to the constructor: RemoveMade leaves other files, and a later
// run would refuse the folder because of them.
void FolderReplacement::Add(const std::string& name, const void* bytes, std::size_t length, WriteRules rules) {
    if (rules.shown.empty()) {
        rules.shown = shown_ + "/" + name;
    }
    if (existed_) {
        rules.replaces = folder / Utf8Path(name);
    }
    batch_.Add(fresh / Utf8Path(name), bytes, length, rules);
}

void FolderReplacement::Must(const Expected<void, std::string>& done) const {
    if (!done) {
        throw ToolError(shown_ + ": cannot be written: " + done.error());
    }
}

void FolderReplacement::Commit() {
    batch_.Commit();
    // The files are written and the folder synced before any move, so the final name does not go
    // to a folder still being filled.
    Must(SyncFolder(fresh));
    StopPoint("the new folder is on the disk");
    // Lasts to the end of Commit: a stop between a move and held_->Release() would find fresh
    // still held although that path no longer means the new folder.
    const SignalsWait waiting;
    if (!existed_) {
        Must(MoveFolder(fresh, folder));
        placed_ = true;
        held_->Release();
        StopPoint("the new folder is in place");
        return;
    }
    const Expected<bool, std::string> exchanged = ExchangeFolders(fresh, folder);
    if (!exchanged) {
        Must(Unexpected(exchanged.error()));
    }
    if (*exchanged) {
        // The old folder now has the new one's name.
        placed_ = true;
        held_->Release();
        StopPoint("the folders are exchanged");
        RemoveMade(fresh, names_, true);
        StopPoint("the old folder is removed");
        return;
    }
    // No exchange here: the old folder aside first, then the new one in its place.
    fs::path aside;
    Expected<void, std::string> moved = Unexpected(std::string());
    for (unsigned tries = 0; tries < kFolderNameTries && !moved; ++tries) {
        aside = folder.parent_path() / TemporaryName(Utf8Text(folder.filename()), ThisProcess(), 0xC000u + tries);
        // Looked at first because a POSIX rename would replace an empty folder of that name
        // instead of failing.
        if (Look(aside, 0).kind == Standing::Kind::nothing) {
            moved = MoveFolder(folder, aside);
        }
    }
    Must(moved);
    StopPoint("the old folder is moved aside");
    // If this move fails, the old folder is put back and this error is the one reported. placed_
    // is still false, so the destructor removes the new folder.
    if (const Expected<void, std::string> in_place = MoveFolder(fresh, folder); !in_place) {
        (void)MoveFolder(aside, folder);  // back where it was
        Must(in_place);
    }
    placed_ = true;
    held_->Release();
    StopPoint("the new folder is in place");
    // A file that came into the old folder after the constructor's check is not among the names,
    // so it stays, in the folder set aside.
    RemoveMade(aside, names_, true);
    StopPoint("the old folder is removed");
}

}  // namespace brevane::tool
