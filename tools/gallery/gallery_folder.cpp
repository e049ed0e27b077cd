/*
 * Decides whether a folder may take a gallery, holds a run's new pictures under a temporary name,
 * and clears away the last gallery's pictures. The list file ties these together: ReadMark turns
 * it into the set of own paths, OpenGalleryFolder judges the folder by that set and picks the next
 * pictures-N, and RemoveLastPictures removes only what the set names. GalleryMarkText writes the
 * form that ReadMark reads. Between them stands NewPictureFolder, whose destructor deletes the new
 * folder unless Placed was called, so Placed belongs right after the rename.
 */
#include "gallery/gallery_folder.h"

#include <algorithm>
#include <cstring>

#include "data/file_read.h"
#include "data/fold_case.h"
#include "data/temporary_name.h"
#include "data/utf8_path.h"
#include "gallery/gallery_page.h"
#include "helpers/data_folder.h"
#include "report/tool_error.h"
#include "write/file_system.h"
#include "write/kind_guard.h"
#include "write/place_rule.h"
#include "write/stop_point.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPicturesPrefix = "pictures-";
// The name the new folder's temporary name is made from, whatever its N.
constexpr const char* kPicturesTemporary = "pictures";
// Names tried, numbered 0 to 15, before the constructor of NewPictureFolder gives up and throws.
constexpr unsigned kPictureFolderTries = 16;

// N of a folder named pictures-N; 0 for any other name.
unsigned long PicturesNumber(const std::string& name) {
    const std::size_t prefix = std::strlen(kPicturesPrefix);
    // At most nine digits are taken: 999999999 still fits an unsigned long of 32 bits, so the sum
    // below cannot overflow. A bare "pictures-" has no digits and gives 0 too.
    if (name.size() <= prefix || name.size() > prefix + 9 || name.compare(0, prefix, kPicturesPrefix) != 0) {
        return 0;
    }
    unsigned long number = 0;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return 0;
        }
        // For pictures-12 this goes 1, then 1 * 10 + 2 = 12. pictures-0 comes out as 0 and so
        // counts as any other name.
        number = number * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    return number;
}

// Cuts at every slash and keeps empty parts, which PlainName needs in order to refuse them: "a//b"
// gives "a", "" and "b", and "/etc" gives "" and "etc". Even an empty name gives one part.
std::vector<std::string> Split(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Only names of the gallery's own making: a file at the top (the page, and
// the pictures of galleries before the pictures had a folder), in
// thumbnails/, in pictures-N/ or pictures-N/thumbnails/. Nothing a list could
// smuggle in ("../x", "/etc/x").
bool PlainName(const std::string& name) {
    // Split cuts only at slashes, but on Windows a backslash separates folders too, so "..\x"
    // would otherwise pass as one plain part.
    if (name.empty() || name.find('\\') != std::string::npos) {
        return false;
    }
    const std::vector<std::string> parts = Split(name);
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    switch (parts.size()) {
        case 1:
            return true;
        case 2:
            return parts[0] == kThumbnailFolder || PicturesNumber(parts[0]) != 0;
        case 3:
            return PicturesNumber(parts[0]) != 0 && parts[1] == kThumbnailFolder;
        default:
            return false;
    }
}

// The files of the last gallery, from its list; false when there is no list.
bool ReadMark(const fs::path& root, std::set<std::string>& own) {
    // False stands both for a missing list and for one that is there but cannot be taken;
    // OpenGalleryFolder tells the two apart with a Look of its own.
    const fs::path mark = root / kGalleryMark;
    if (Look(mark, 0).kind != Standing::Kind::file) {
        return false;
    }
    const FileRead read = ReadRegularFile(mark);
    const std::string text(read.bytes.begin(), read.bytes.end());
    // The line's end belongs to the test, so a longer first line that merely begins with the
    // header is not accepted.
    const std::string header = std::string(kGalleryMarkHeader) + "\n";
    if (read.status != FileRead::Status::ok || text.rfind(header, 0) != 0) {
        return false;
    }
    std::size_t start = header.size();
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = text.substr(start, end - start);
        // A refused name is dropped without failing the list. It never enters own, so nothing is
        // removed later on the word of that line.
        if (PlainName(name)) {
            own.insert(name);
        }
        start = end + 1;
    }
    return true;
}

// The names in folder (not the tool's temporaries).
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be read sets error and ends the loop: the caller gets the names found
    // so far, perhaps none, and no exception.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = Utf8Text(it->path().filename());
        if (!IsTemporaryName(name)) {
            names.push_back(std::move(name));
        }
    }
    // Directory order is unspecified; sorted, the names quoted in a refusal come out the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Name and content must both agree. The name is tested first, so a file with another ending is not
// looked into.
bool IsOwnPicture(const fs::path& path, const std::string& name) {
    const std::string folded = FoldCase(name);
    // The length is tested first, since size() - 4 would wrap round for a shorter name.
    if (folded.size() < 4 || folded.compare(folded.size() - 4, 4, ".png") != 0) {
        return false;
    }
    const Standing standing = Look(path, sizeof kPngSignature);
    // A file shorter than the signature gives a shorter head; the size test keeps memcmp from
    // reading past it.
    return standing.kind == Standing::Kind::file && standing.head.size() == sizeof kPngSignature &&
           std::memcmp(standing.head.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// Removes from a folder the tool made the pictures of its own and the tool's
// temporaries, then the folder, when nothing else is left in it.
void RemoveMadeFolder(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = Utf8Text(it->path().filename());
        const bool temporary = IsTemporaryName(name) && Look(it->path(), 0).kind == Standing::Kind::file;
        if (temporary || IsOwnPicture(it->path(), name)) {
            (void)RemoveFile(it->path());
        }
    }
    (void)RemoveFolder(folder);
}

// The thumbnails go first, because the outer folder can be removed only once it is empty. A link
// of that name is not entered.
void RemoveMadeFolderAndThumbnails(const fs::path& folder) {
    const fs::path thumbnails = folder / kThumbnailFolder;
    if (Look(thumbnails, 0).kind == Standing::Kind::folder) {
        RemoveMadeFolder(thumbnails);
    }
    RemoveMadeFolder(folder);
}

}  // namespace

// Gathers the strangers, names that the last gallery's list does not account for, and judges by
// them. Without a valid list a single stranger is enough to refuse the folder; with one, strangers
// may stay, except an index.html.
GalleryFolder OpenGalleryFolder(const fs::path& output, const fs::path& data, const std::string& shown) {
    // Tested before OpenOutputFolder, which may make the folder, so that this refusal leaves
    // nothing new inside the data set.
    if (LiesInside(output, data)) {
        throw ToolError(shown + ": lies inside the data folder " + Utf8Text(data) +
                        ", where its pictures would be taken for data files; give a folder outside it");
    }
    GalleryFolder folder;
    folder.root = output;
    OpenOutputFolder(output, shown);
    const bool ours = ReadMark(output, folder.own);
    std::set<std::string> own_folders;
    for (const std::string& name : folder.own) {
        const std::size_t slash = name.find('/');
        if (slash != std::string::npos) {
            // The list names files, so the folders they account for are worked out here:
            // pictures-2/thumbnails/a.png accounts for pictures-2.
            own_folders.insert(name.substr(0, slash));
        }
    }
    std::vector<std::string> strangers;
    unsigned long last = 0;
    for (const std::string& name : Entries(output)) {
        // Counted before the name is sorted into own or stranger: an unlisted pictures-7 also
        // pushes this run on to pictures-8.
        last = std::max(last, PicturesNumber(name));
        if (name == kGalleryMark || name == kThumbnailFolder || folder.own.count(name) != 0 ||
            own_folders.count(name) != 0) {
            continue;
        }
        strangers.push_back(name);
    }
    // A listed folder may be gone from the disk. Its number is counted all the same, so that the
    // new folder does not take a name the list still has files under.
    for (const std::string& name : own_folders) {
        last = std::max(last, PicturesNumber(name));
    }
    // Something of the list's name is there but does not read as a list; going on would replace
    // it.
    if (!ours && Look(output / kGalleryMark, 0).kind != Standing::Kind::nothing) {
        throw ToolError(shown + ": its " + kGalleryMark + " is no list of a gallery's files");
    }
    const fs::path thumbnails = output / kThumbnailFolder;
    const Standing old_thumbnails = Look(thumbnails, 0);
    if (old_thumbnails.kind == Standing::Kind::link) {
        ToolFolderIn(output, kThumbnailFolder);  // refuses it, in the words of every such refusal
    }
    // The loop above passed over the thumbnails folder itself, so what it holds is judged here,
    // file by file.
    for (const std::string& name :
         old_thumbnails.kind == Standing::Kind::folder ? Entries(thumbnails) : std::vector<std::string>()) {
        if (folder.own.count(std::string(kThumbnailFolder) + "/" + name) == 0) {
            strangers.push_back(std::string(kThumbnailFolder) + "/" + name);
        }
    }
    if (!ours && !strangers.empty()) {
        std::string few;
        // Quotes three names at most; the message then adds ", ..." if there are more.
        for (std::size_t i = 0; i < strangers.size() && i < 3; ++i) {
            few += (i == 0 ? "" : ", ") + strangers[i];
        }
        throw ToolError(shown + ": holds files no gallery wrote (" + few + (strangers.size() > 3 ? ", ..." : "") +
                        "); give a new or empty folder, or one a gallery wrote before");
    }
    const fs::path page = output / "index.html";
    // Reached with a stranger only when the list is valid but leaves index.html out. Other
    // strangers are in nobody's way, but this one has the name the page needs.
    if (std::find(strangers.begin(), strangers.end(), "index.html") != strangers.end()) {
        throw ToolError(Utf8Text(page) + ": was not written by the gallery, so it is not replaced");
    }
    // Before any level is drawn: the page is the last file written.
    const Standing old_page = Look(page, GuardHeadBytes(OutputKind::html_page));
    if (const Expected<void, std::string> place = CheckPlace(old_page); !place) {
        throw ToolError(Utf8Text(page) + ": " + place.error());
    }
    if (old_page.kind == Standing::Kind::file) {
        if (const Expected<void, std::string> own = CheckKind(OutputKind::html_page, old_page, "index.html"); !own) {
            throw ToolError(Utf8Text(page) + ": " + own.error() + ", so it is not replaced");
        }
    }
    // One above the highest number on disk or in the list: with pictures-2 and pictures-5 there
    // this run gets pictures-6, and with none pictures-1.
    folder.pictures = kPicturesPrefix + std::to_string(last + 1);
    return folder;
}

NewPictureFolder::NewPictureFolder(const fs::path& root) {
    // What killed runs left: folders of pictures never put in place.
    std::error_code error;
    for (fs::directory_iterator it(root, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::uint32_t process = 0;
        const std::string name = Utf8Text(it->path().filename());
        // The temporary name carries the number of the process that made it. A folder whose
        // process still runs may belong to another gallery at work in the same place, so it is
        // left alone.
        if (IsTemporaryOf(name, kPicturesTemporary, process) && process != ThisProcess() && !ProcessRunning(process) &&
            Look(it->path(), 0).kind == Standing::Kind::folder) {
            RemoveMadeFolderAndThumbnails(it->path());
        }
    }
    {
        // A stop between the making and the holding would leave the folders.
        const SignalsWait waiting;
        // Starts out as a failure so that the loop is entered; after the last try it holds that
        // try's error, which the exception quotes.
        Expected<void, std::string> made = Unexpected(std::string());
        for (unsigned tries = 0; tries < kPictureFolderTries && !made; ++tries) {
            path_ = root / TemporaryName(kPicturesTemporary, ThisProcess(), 0x4000u + tries);
            made = MakeOneFolder(path_);
        }
        if (!made) {
            throw ToolError(Utf8Text(root) + ": cannot be written: " + made.error());
        }
        held_ = std::make_unique<HeldTemporary>(path_, true);
        thumbnails_ = path_ / kThumbnailFolder;
        if (const Expected<void, std::string> inner = MakeOneFolder(thumbnails_); !inner) {
            throw ToolError(Utf8Text(root) + ": cannot be written: " + inner.error());
        }
        held_thumbnails_ = std::make_unique<HeldTemporary>(thumbnails_, true);
    }
}

NewPictureFolder::~NewPictureFolder() {
    // Null once Placed was called. This body runs before the members are destroyed, so the folder
    // is still held while it is emptied.
    if (held_ != nullptr) {
        RemoveMadeFolderAndThumbnails(path_);
    }
}

void NewPictureFolder::Placed() {
    // Let go in the reverse of the order they were taken. path_ and thumbnails_ keep the temporary
    // names, so they no longer lead to the pictures after the rename.
    held_thumbnails_.reset();
    held_.reset();
}

// Works in two passes over the list: the first removes files and collects the folders they were
// in, the second removes those folders where they are empty by then.
std::vector<std::string> RemoveLastPictures(const GalleryFolder& folder, const std::set<std::string>& written,
                                            const std::string& shown) {
    std::vector<std::string> lines;
    std::set<std::string> folders;
    bool first = true;
    for (const std::string& name : folder.own) {
        const std::vector<std::string> parts = Split(name);
        // This run's own folder is left out. pictures-1/thumbnails/a.png adds both pictures-1 and
        // pictures-1/thumbnails, while a picture at the top adds nothing.
        if (parts.size() > 1 && parts[0] != folder.pictures) {
            folders.insert(parts[0]);
            if (parts.size() > 2) {
                folders.insert(parts[0] + "/" + parts[1]);
            }
        }
        if (written.count(name) != 0 || name == "index.html" || name == kGalleryMark) {
            continue;
        }
        const fs::path path = folder.root / Utf8Path(name);
        if (IsOwnPicture(path, name)) {
            if (RemoveFile(path) && first) {
                first = false;
                StopPoint("a picture of the last gallery is removed");
            }
        } else if (Look(path, 0).kind != Standing::Kind::nothing) {
            lines.push_back(shown + "/" + name + ": listed as the gallery's, but no picture of its own: kept");
        }
    }
    // The innermost first (a thumbnails folder sorts after its pictures'
    // folder); a folder kept for a kept folder inside it is not named again.
    std::vector<std::string> kept;
    for (auto name = folders.rbegin(); name != folders.rend(); ++name) {
        const fs::path path = folder.root / Utf8Path(*name);
        // A folder that is gone already needs no line, and neither does one that this call
        // removes.
        if (Look(path, 0).kind != Standing::Kind::folder || RemoveFolder(path)) {
            continue;
        }
        // The slash is part of the comparison, so that pictures-10/thumbnails does not count as
        // lying inside pictures-1.
        const bool inner_kept = std::any_of(kept.begin(), kept.end(), [&](const std::string& inner) {
            return inner.compare(0, name->size() + 1, *name + "/") == 0;
        });
        if (!inner_kept) {
            lines.push_back(shown + "/" + *name + ": holds files the gallery did not write: kept");
        }
        kept.push_back(*name);
    }
    return lines;
}

// One path a line below the header, in the order of the set, so the same files give the same text.
std::string GalleryMarkText(const std::set<std::string>& files) {
    std::string text = std::string(kGalleryMarkHeader) + "\n";
    for (const std::string& file : files) {
        text += file + "\n";
    }
    return text;
}

}  // namespace brevane::tool
