#pragma once

#include <string>
#include <vector>

#include "data/colour.h"
#include "world/level_facts.h"

namespace brevane::tool {

// One level of the gallery: drawn (picture set) or refused (reason set).
struct GalleryEntry {
    std::string shown;    // levels/NAME as found on disk
    std::string picture;  // file name of the picture in the pictures' folder, empty when refused
    LevelFacts facts;
    std::string reason;   // why it was refused
    bool viewer = false;  // the file the viewer opens, levels/levl2131.dat as found on disk
};

// What the page says of the data set as a whole.
struct GallerySet {
    std::string title;            // the data set's folder name
    std::string palette;          // the palette file, as found on disk
    std::string palette_failure;  // why it did not load (every unit is then black); empty when it did
    Colour owners[5] = {};        // the colours units are drawn in: owners 0 to 3, then every other owner
    std::string pictures;         // the folder of this run's pictures beside the page ("pictures-2")
};

// The thumbnails' folder below the pictures' folder, and their side in pixels.
constexpr const char* kThumbnailFolder = "thumbnails";
constexpr int kThumbnailSide = 192;

// index.html: a heading naming the data set and the palette's state, then one
// item per level with its thumbnail (loaded as it scrolls into view), facts,
// each owner's colour beside its units, and a link to the full picture, or its
// reason when refused. The level the viewer opens is marked.
std::string GalleryPage(const GallerySet& set, const std::vector<GalleryEntry>& entries);

// text for HTML, with invalid UTF-8 shown as U+FFFD.
std::string HtmlText(const std::string& text);
// A file name as a relative URL: every byte but letters, digits and -._~ as %XX.
std::string UrlPart(const std::string& name);

}  // namespace brevane::tool
