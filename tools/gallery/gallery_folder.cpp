#include "gallery/gallery_folder.h"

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

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// The files of the last gallery, from its list; false when there is no list.
bool ReadMark(const fs::path& root, std::set<std::string>& own) {
    const fs::path mark = root / kGalleryMark;
    if (Look(mark, 0).kind != Standing::Kind::file) {
        return false;
    }
    const FileRead read = ReadRegularFile(mark);
    const std::string text(read.bytes.begin(), read.bytes.end());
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
        // Only names of the gallery's own making: a picture at the top or in
        // thumbnails/, and the page. Nothing a list could smuggle in ("../x").
        const bool plain = !name.empty() && name.find("..") == std::string::npos && name[0] != '/' &&
                           name.find('\\') == std::string::npos &&
                           (name.find('/') == std::string::npos ||
                            (name.rfind(std::string(kThumbnailFolder) + "/", 0) == 0 &&
                             name.find('/', std::strlen(kThumbnailFolder) + 1) == std::string::npos));
        if (plain) {
            own.insert(name);
        }
        start = end + 1;
    }
    return true;
}

// The names in folder (not the tool's temporaries), each with prefix before it.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = Utf8Text(it->path().filename());
        if (!IsTemporaryName(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace

GalleryFolder OpenGalleryFolder(const fs::path& output, const fs::path& data, const std::string& shown) {
    if (LiesInside(output, data)) {
        throw ToolError(shown + ": lies inside the data folder " + Utf8Text(data) +
                        ", where its pictures would be taken for data files; give a folder outside it");
    }
    GalleryFolder folder;
    folder.root = output;
    std::error_code error;
    const bool made = !fs::exists(output, error);
    if (made) {
        MakeFolder(output);
    } else if (!fs::is_directory(output, error)) {
        throw ToolError(shown + ": is not a folder");
    }
    const bool ours = ReadMark(output, folder.own);
    std::vector<std::string> strangers;
    for (const std::string& name : Entries(output)) {
        if (name == kGalleryMark || name == kThumbnailFolder || folder.own.count(name) != 0) {
            continue;
        }
        folder.others.insert(FoldCase(name));
        strangers.push_back(name);
    }
    if (!ours && Look(output / kGalleryMark, 0).kind != Standing::Kind::nothing) {
        throw ToolError(shown + ": its " + kGalleryMark + " is no list of a gallery's files");
    }
    const fs::path thumbnails = output / kThumbnailFolder;
    const Standing standing = Look(thumbnails, 0);
    if (standing.kind == Standing::Kind::link) {
        ToolFolderIn(output, kThumbnailFolder);  // refuses it, in the words of every such refusal
    }
    for (const std::string& name :
         standing.kind == Standing::Kind::folder ? Entries(thumbnails) : std::vector<std::string>()) {
        if (folder.own.count(std::string(kThumbnailFolder) + "/" + name) == 0) {
            folder.others.insert(FoldCase(name));
            strangers.push_back(std::string(kThumbnailFolder) + "/" + name);
        }
    }
    if (!ours && !strangers.empty()) {
        std::string few;
        for (std::size_t i = 0; i < strangers.size() && i < 3; ++i) {
            few += (i == 0 ? "" : ", ") + strangers[i];
        }
        throw ToolError(shown + ": holds files no gallery wrote (" + few + (strangers.size() > 3 ? ", ..." : "") +
                        "); give a new or empty folder, or one a gallery wrote before");
    }
    if (folder.others.count("index.html") != 0) {
        throw ToolError(Utf8Text(output / "index.html") + ": was not written by the gallery, so it is not replaced");
    }
    folder.thumbnails = ToolFolderIn(output, kThumbnailFolder);
    return folder;
}

std::string GalleryMarkText(const std::set<std::string>& files) {
    std::string text = std::string(kGalleryMarkHeader) + "\n";
    for (const std::string& file : files) {
        text += file + "\n";
    }
    return text;
}

}  // namespace brevane::tool
