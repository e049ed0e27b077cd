#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "write/clean_up.h"

namespace brevane::tool {

// The folder a gallery is written into, and what of it is the gallery's own.
// It must be new, empty, or one a gallery wrote before: a gallery keeps the
// list of the files it wrote in kGalleryMark, and touches no other file.
//
// Each run puts its pictures into a folder of their own, OUT/pictures-N
// (their thumbnails in OUT/pictures-N/thumbnails), which index.html names:
// the pictures are written into a new folder with a temporary's name, which
// takes the name pictures-N just before the page is renamed over the last
// one, and the last run's pictures are removed only after. So the page, and
// every picture it names, always come from one run, however the run ends.
struct GalleryFolder {
    std::filesystem::path root;  // OUT
    std::set<std::string> own;   // paths below root the last gallery listed ("pictures-1/a.png", "index.html")
    std::string pictures;        // the name of this run's folder of pictures, "pictures-N", new
};

constexpr const char* kGalleryMark = ".brevane-gallery";

// Opens (or makes) output for a gallery of the data folder data. Throws
// ToolError when output is a link (never written through) or lies inside
// data, is no folder, is read-only, holds files that no gallery wrote, or
// holds an index.html that is none of a gallery's.
GalleryFolder OpenGalleryFolder(const std::filesystem::path& output, const std::filesystem::path& data,
                                const std::string& shown);

// The new folder this run's pictures go into, and its thumbnails folder:
// made with a temporary's name in OUT, removed with what is in it unless it
// was put in place (Placed).
class NewPictureFolder {
public:
    explicit NewPictureFolder(const std::filesystem::path& root);
    ~NewPictureFolder();
    NewPictureFolder(const NewPictureFolder&) = delete;
    NewPictureFolder& operator=(const NewPictureFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Thumbnails() const { return thumbnails_; }
    // It has its name now: nothing of it is removed.
    void Placed();

private:
    std::filesystem::path path_;
    std::filesystem::path thumbnails_;
    std::unique_ptr<HeldTemporary> held_;
    std::unique_ptr<HeldTemporary> held_thumbnails_;
};

// After the new page is in place: removes each file the last gallery listed
// that this run did not write, when it is a picture of the gallery's own (a
// name ending in .png, of a file that begins with the PNG signature), then
// the folders of the last run's pictures that are left empty. Gives a line
// for each listed file it keeps ("OUT/notes.txt: listed as the gallery's, but
// no picture of its own: kept") and for each such folder that holds files of
// another's.
std::vector<std::string> RemoveLastPictures(const GalleryFolder& folder, const std::set<std::string>& written,
                                            const std::string& shown);

// The text of the list of files.
std::string GalleryMarkText(const std::set<std::string>& files);

}  // namespace brevane::tool
