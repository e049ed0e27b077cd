#pragma once

#include <string>
#include <vector>

#include "world/level_facts.h"

namespace brevane::tool {

// One level of the gallery: drawn (picture set) or refused (reason set).
struct GalleryEntry {
    std::string shown;    // levels/NAME as found on disk
    std::string picture;  // file name of the picture in the output folder, empty when refused
    LevelFacts facts;
    std::string reason;  // why it was refused
};

// The thumbnails' folder below the output folder, and their side in pixels.
constexpr const char* kThumbnailFolder = "thumbnails";
constexpr int kThumbnailSide = 192;

// index.html: a heading naming the data set, then one item per level with its
// thumbnail, facts and a link to the full picture, or its reason when refused.
std::string GalleryPage(const std::string& title, const std::vector<GalleryEntry>& entries);

// text for HTML, with invalid UTF-8 shown as U+FFFD.
std::string HtmlText(const std::string& text);
// A file name as a relative URL: every byte but letters, digits and -._~ as %XX.
std::string UrlPart(const std::string& name);

}  // namespace brevane::tool
