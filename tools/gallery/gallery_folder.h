#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace brevane::tool {

// The folder a gallery is written into, and what of it is the gallery's own.
// It must be new, empty, or one a gallery wrote before: a gallery keeps the
// list of the files it wrote in kGalleryMark, and touches no other file.
struct GalleryFolder {
    std::filesystem::path root;        // OUT
    std::filesystem::path thumbnails;  // OUT/thumbnails, a folder (never a link)
    std::set<std::string> own;         // paths below root ("a.png", "thumbnails/a.png") of the last gallery
    std::set<std::string> others;      // names of files there that are not the gallery's, folded (in any case)
};

constexpr const char* kGalleryMark = ".brevane-gallery";

// Opens (or makes) output for a gallery of the data folder data. Throws
// ToolError when output lies inside data, is no folder, or holds files that
// no gallery wrote.
GalleryFolder OpenGalleryFolder(const std::filesystem::path& output, const std::filesystem::path& data,
                                const std::string& shown);

// The text of the list of files.
std::string GalleryMarkText(const std::set<std::string>& files);

}  // namespace brevane::tool
