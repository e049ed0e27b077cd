#pragma once

#include <filesystem>
#include <string>

#include "data/expected.h"
#include "write/file_system.h"

namespace brevane::tool {

// Done where a file may be written where old stands; else why the tool
// writes nothing there, whatever --force says: a link (never written through,
// never replaced by a file), a folder or another kind of entry, a file whose
// mode denies this user writing it, or one that cannot be looked at.
Expected<void, std::string> CheckPlace(const Standing& old);

// Done where folder may be written into, or where it cannot be looked at (the
// write then fails with the system's reason); else why nothing is written
// into it, whatever --force says ("its folder F is read-only (mode 0555),
// ..."): its mode denies this user writing into it (root included, see
// Standing::read_only).
Expected<void, std::string> CheckFolder(const std::filesystem::path& folder);

// Makes folder and the folders to it that are missing, each inside a folder
// CheckFolder allows. Throws ToolError naming the folder at fault.
void MakeFolders(const std::filesystem::path& folder);

// Removes the folders this run made (MakeFolders, OpenOutputFolder,
// ToolFolderIn) that are still empty, the innermost first: a command that
// fails leaves no folder of its making either.
void RemoveFoldersMade();

// "is read-only (mode 0555), which the tool does not override", of a file or
// a folder whose Standing::read_only is set.
std::string ReadOnlyRefusal(const Standing& standing);

// A folder the user names as the output (sprites' DIR, the gallery's OUT),
// made when missing. Throws ToolError "SHOWN: why" when it is a link (a link
// that ends the path is never written through, wherever it leads), a file
// or another entry, or read-only. The folders on the way to it are the
// user's, links or not.
void OpenOutputFolder(const std::filesystem::path& folder, const std::string& shown);

// The folder name inside parent, which the tool itself puts there (a data
// set's data/, a gallery's thumbnails/): made when missing, and never a link,
// which would take the writing out of the folder the user gave. Throws ToolError.
std::filesystem::path ToolFolderIn(const std::filesystem::path& parent, const std::string& name);

// True when path is folder or lies below it, both as they are on disk (links
// followed, case as the folders have it); path need not exist yet.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace brevane::tool
