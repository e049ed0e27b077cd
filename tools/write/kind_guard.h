#pragma once

#include <cstddef>
#include <string>

#include "write/file_system.h"

namespace brevane::tool {

// What a writer makes, which decides the files it may replace.
enum class OutputKind {
    png,           // replaces only a file that begins with the PNG signature
    level,         // only a file of at least a level's 191,987 bytes
    palette,       // only a file of exactly 1024 bytes
    sprite_bank,   // only a file that begins with "PSFB"
    language,      // any bytes are a language file: only one not named like another data file
    objects_csv,   // only a file whose first line is objects.csv's header
    html_page,     // only a file that begins like an HTML page
    new_data_set,  // a file of a new data set (sample): replaces nothing
    gallery_mark,  // the list a gallery keeps of its files: only such a list
    piece,         // a piece file (level copy): only a file that begins like one
};

// The first line of a gallery's list of its own files.
constexpr const char* kGalleryMarkHeader = "brevane-tool gallery: the files it wrote";

// How many of an old file's first bytes the guard of kind looks at.
std::size_t GuardHeadBytes(OutputKind kind);

// Why the file that stands at a target named name is not one a writer of
// kind replaces ("is not a PNG file"); empty when it may be replaced.
std::string KindRefusal(OutputKind kind, const Standing& old, const std::string& name);

}  // namespace brevane::tool
