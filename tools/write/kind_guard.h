#pragma once

#include <cstddef>
#include <string>

#include "data/expected.h"
#include "write/file_system.h"

namespace brevane::tool {

// What a writer makes, which decides the files it may replace.
enum class OutputKind {
    png,           // a PNG picture
    level,         // a level file
    palette,       // a palette file
    sprite_bank,   // a sprite bank
    language,      // a language file
    objects_csv,   // level export's objects.csv
    html_page,     // the gallery's page
    new_data_set,  // a file of a new data set (sample): replaces nothing
    gallery_mark,  // the list a gallery keeps of its files: only such a list
    piece,         // a piece file (level copy): only a file that begins like one
};

// The first bytes of every PNG file.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first line of a gallery's list of its own files.
constexpr const char* kGalleryMarkHeader = "brevane-tool gallery: the files it wrote";

// How many of an existing file's first bytes the guard looks at: its
// signature, and whether it is text.
std::size_t GuardHeadBytes(OutputKind kind);

// The one rule that tells what an existing file is, for every writer. Done
// when the file old that stands at a target named name may be replaced by a
// writer of kind; else why it is not one that writer replaces ("is a PNG
// picture, not a level file"). In this order:
//   1. named like a data file of the set that kind does not write
//      (pal0-c.dat, hfx0-0.dat, hspr0-0.dat, lang00.dat, levl + four digits
//      + .dat, any case), empty, beginning with another format's signature
//      (the PNG signature, "PSFB", a byte-order mark), or text (valid UTF-8
//      without a NUL in its first 64 KiB) where kind is no text: refused,
//      whatever else is true of it;
//   2. then the writer's own kind: a PNG by its signature, a level by its
//      name or its size (at least 191,987 bytes), a palette by its 1024 bytes,
//      a sprite bank by "PSFB", objects.csv by its header, the page by its
//      beginning, the gallery's list by its first line; any other file is a
//      language file.
Expected<void, std::string> CheckKind(OutputKind kind, const Standing& old, const std::string& name);

}  // namespace brevane::tool
