/*
 * Writes files so that a target changes only by a rename. TryAdd runs the checks, writes the bytes
 * to a temporary beside the target, verifies it and keeps it as an entry; Commit puts the
 * temporaries on the disk and then renames them in the order added. Until Commit the targets are
 * left alone, and the destructor removes the temporaries that were not renamed. Folder listings
 * and folder checks are remembered for the life of the batch.
 */
#include <algorithm>
#include <optional>

#include "data/utf8_path.h"

#include "data/temporary_name.h"
#include "report/doing.h"
#include "report/tool_error.h"
#include "write/file_system.h"
#include "write/place_rule.h"
#include "write/stop_point.h"
#include "write/verify.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// Tries this many temporary names before giving up: another run may be
// writing the same target at the same moment.
constexpr unsigned kNameTries = 16;

// A bare name such as a.png has an empty parent path, which cannot be listed or checked as a
// folder; "." can.
fs::path FolderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

// If Commit throws, the batch's destructor removes the temporary on the way out.
void WriteFile(const fs::path& target, const void* bytes, std::size_t length, const WriteRules& rules) {
    WriteBatch batch;
    batch.Add(target, bytes, length, rules);
    batch.Commit();
}

WriteBatch::WriteBatch() = default;

WriteBatch::~WriteBatch() {
    for (Entry& entry : entries_) {
        // Null for a folder move, which belongs to the caller, and for a file already renamed. The
        // file is removed before the hold is released, so an interruption between the two still
        // finds it held.
        if (entry.held != nullptr) {
            (void)RemoveFile(entry.temporary);
            entry.held->Release();
        }
    }
}

void WriteBatch::Add(const fs::path& target, const void* bytes, std::size_t length, const WriteRules& rules) {
    if (const Expected<void, std::string> added = TryAdd(target, bytes, length, rules); !added) {
        throw ToolError((rules.shown.empty() ? Utf8Text(target) : rules.shown) + ": " + added.error());
    }
}

const std::vector<std::string>& WriteBatch::TemporariesIn(const fs::path& folder) {
    const auto found = listed_.find(folder);
    if (found != listed_.end()) {
        return found->second;
    }
    // The entry is made before the listing, so a folder that cannot be listed counts as having no
    // leftovers and is not tried again. The reference stays good when other folders are added, as
    // a map does not move its elements.
    std::vector<std::string>& names = listed_[folder];
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = Utf8Text(it->path().filename());
        if (IsTemporaryName(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// A refusal is remembered as well as a pass, so each later file for that folder gets the same
// answer without another look.
const Expected<void, std::string>& WriteBatch::CheckFolderOnce(const fs::path& folder) {
    const auto found = folders_.find(folder);
    if (found != folders_.end()) {
        return found->second;
    }
    return folders_[folder] = CheckFolder(folder);
}

void WriteBatch::RemoveLeftovers(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    const std::string name = Utf8Text(target.filename());
    for (const std::string& leftover : TemporariesIn(folder)) {
        std::uint32_t process = 0;
        // A run that still goes on may be writing the same target: its
        // temporary is its own. Ours are never in the listing.
        if (IsTemporaryOf(leftover, name, process) && process != ThisProcess() && !ProcessRunning(process)) {
            const fs::path path = folder / Utf8Path(leftover);
            // A link or a folder that merely bears such a name is left alone.
            if (Look(path, 0).kind == Standing::Kind::file) {
                (void)RemoveFile(path);
            }
        }
    }
}

Expected<void, std::string> WriteBatch::TryAdd(const fs::path& target, const void* bytes, std::size_t length,
                                               const WriteRules& rules) {
    const Doing doing(rules.shown.empty() ? Utf8Text(target) : rules.shown);
    if (Expected<void, std::string> size = CheckSize(rules.kind, length); !size) {
        return size;
    }
    // With replaces set, the place and kind rules look at the old file there, while the folder
    // check and the temporary still go by target.
    const fs::path& judged = rules.replaces.empty() ? target : rules.replaces;
    const Standing old = Look(judged, GuardHeadBytes(rules.kind));
    if (Expected<void, std::string> place = CheckPlace(old); !place) {
        return place;
    }
    if (const Expected<void, std::string>& open = CheckFolderOnce(FolderOf(target)); !open) {
        return Unexpected("cannot be written: " + open.error());
    }
    // Kept apart from force: a forced write skips the kind check, but the old file is still handed
    // to Finish below.
    const bool replacing = old.kind == Standing::Kind::file;
    if (replacing && !rules.force) {
        if (const Expected<void, std::string> own = CheckKind(rules.kind, old, Utf8Text(judged.filename())); !own) {
            return Unexpected(own.error() + (rules.forceable ? ", so it is not replaced (--force replaces it)"
                                                             : ", so it is not replaced"));
        }
    }
    // Only after the checks have passed, so a refused write removes nothing.
    RemoveLeftovers(target);

    Entry entry;
    entry.target = target;
    entry.shown = rules.shown.empty() ? Utf8Text(target) : rules.shown;
    NewFile file;
    Expected<void, std::string> made;
    // A stop between the making and the holding would leave the temporary.
    std::optional<SignalsWait> waiting(std::in_place);
    // Only a name already taken is worth another try; any other failure ends the loop at once. The
    // count goes up with each try and is shared by the whole batch, so two entries do not ask for
    // the same name. After the last try, made still holds the reason.
    for (unsigned tries = 0; tries < kNameTries; ++tries) {
        entry.temporary = FolderOf(target) / TemporaryName(Utf8Text(target.filename()), ThisProcess(), count_++);
        bool taken = false;
        made = file.Create(entry.temporary, taken);
        if (made || !taken) {
            break;
        }
    }
    if (!made) {
        return Unexpected("cannot be written: " + made.error());
    }
    entry.held = std::make_unique<HeldTemporary>(entry.temporary);
    // From here the temporary is held, so signals need not wait through the writing and reading
    // back, which may be long.
    waiting.reset();
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    Expected<void, std::string> written = file.Write(data, length);
    if (written) {
        written = file.Finish(replacing ? &old : nullptr);
    }
    // Read back under its temporary name, so a bad write is found while the target is still as it
    // was.
    Expected<void, std::string> kept =
        written ? VerifyWritten(rules.kind, entry.temporary, data, length)
                : Expected<void, std::string>(Unexpected("cannot be written: " + written.error()));
    if (!kept) {
        file.Close();  // before it is removed: Windows removes an open file only once it is closed
        (void)RemoveFile(entry.temporary);
        entry.held->Release();
        return kept;
    }
    entries_.push_back(std::move(entry));
    return {};
}

// Leaves held null, so the destructor does not touch the folder. Files meant to go with it must be
// added earlier, since Commit works in the order added.
void WriteBatch::AddFolderMove(const fs::path& folder, const fs::path& target, const std::string& shown) {
    Entry entry;
    entry.target = target;
    entry.temporary = folder;
    entry.shown = shown;
    entry.folder = true;
    entries_.push_back(std::move(entry));
}

namespace {

// True when path lies in folder or below it, by their words alone.
bool Below(const fs::path& path, const fs::path& folder) {
    // Whole parts are compared, so out/ab is not below out/a. No link or dot is resolved: both
    // paths must be spelled alike.
    auto at = path.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++at) {
        if (at == path.end() || *at != *part) {
            return false;
        }
    }
    return true;
}

}  // namespace

void WriteBatch::Commit() {
    // All on the disk before any is renamed: a crash then leaves each target
    // as it was or whole and new, and the batch pays for one sync, not one a file.
    std::vector<fs::path> temporaries;
    // Leads from a place among the temporaries back to its entry. With a file, a folder and a file
    // added, it holds 0 and 2, so a failure at 1 is reported under the name of entry 2.
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].folder) {
            temporaries.push_back(entries_[i].temporary);
            files.push_back(i);
        }
    }
    StopPoint("the batch's files are written");
    std::size_t failed = 0;
    if (const Expected<void, std::string> synced = PutOnDisk(temporaries, failed); !synced) {
        throw ToolError(entries_[files[failed]].shown + ": cannot be written: " + synced.error());
    }
    StopPoint("the batch's files are on the disk");
    // Begins only after the sync, so a long sync can still be interrupted but the run of renames
    // is not.
    const SignalsWait waiting;
    std::vector<fs::path> renamed_into;  // the folders files were renamed into
    // Each step of the renames must be done; the first that fails ends the commit.
    const auto must = [](const Entry& entry, const Expected<void, std::string>& done) {
        if (!done) {
            throw ToolError(entry.shown + ": cannot be written: " + done.error());
        }
    };
    // A throw in this loop leaves the entries in place, and the destructor then removes the
    // temporaries still held.
    for (Entry& entry : entries_) {
        if (entry.folder) {
            // What was renamed into it first, then the folder itself.
            for (const fs::path& folder : renamed_into) {
                if (Below(folder, entry.temporary)) {
                    // A rename is lasting only once its folder is synced, so the folders inside go
                    // first and the moved folder last, before it appears at its target.
                    must(entry, SyncFolder(folder));
                }
            }
            must(entry, SyncFolder(entry.temporary));
            must(entry, MoveFolder(entry.temporary, entry.target));
            StopPoint("a folder of the batch is in place");
            continue;
        }
        must(entry, ReplaceWith(entry.temporary, entry.target));
        // The temporary's name is gone after the rename, so there is nothing left to clean up, and
        // the null hold makes the destructor pass this entry by.
        entry.held->Release();
        entry.held.reset();
        const fs::path folder = FolderOf(entry.target);
        // Each folder is kept once, so many files renamed into one folder cost one sync of it.
        if (std::find(renamed_into.begin(), renamed_into.end(), folder) == renamed_into.end()) {
            renamed_into.push_back(folder);
        }
        StopPoint("a file of the batch is renamed");
    }
    entries_.clear();
}

}  // namespace brevane::tool
