#include "write/kind_guard.h"

#include <cstring>

#include "data/fold_case.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "edit/piece_file.h"
#include "exchange/level_text.h"

namespace brevane::tool {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

bool Begins(const Standing& old, const void* start, std::size_t length) {
    return old.head.size() >= length && std::memcmp(old.head.data(), start, length) == 0;
}

// The name of a level as the data set keeps them: levl, digits, .dat.
bool LevelName(const std::string& folded) {
    if (folded.size() < 9 || folded.rfind("levl", 0) != 0 || folded.substr(folded.size() - 4) != ".dat") {
        return false;
    }
    for (std::size_t i = 4; i + 4 < folded.size(); ++i) {
        if (folded[i] < '0' || folded[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::size_t GuardHeadBytes(OutputKind kind) {
    switch (kind) {
        case OutputKind::png:
        case OutputKind::sprite_bank:
        case OutputKind::piece:
            return sizeof kPngSignature;
        case OutputKind::objects_csv:
            return sizeof kByteOrderMark + std::strlen(kObjectsHeader) + 2;
        case OutputKind::html_page:
            return 64;
        case OutputKind::gallery_mark:
            return std::strlen(kGalleryMarkHeader) + 1;
        default:
            return 0;
    }
}

std::string KindRefusal(OutputKind kind, const Standing& old, const std::string& name) {
    switch (kind) {
        case OutputKind::png:
            return Begins(old, kPngSignature, sizeof kPngSignature) ? "" : "is not a PNG file";
        case OutputKind::level:
            return old.size >= kLevelMinimumBytes
                       ? ""
                       : "is " + std::to_string(old.size) + " bytes, too short for a level file";
        case OutputKind::palette:
            return old.size == kPaletteBytes ? "" : "is " + std::to_string(old.size) + " bytes, not a palette file";
        case OutputKind::sprite_bank:
            return Begins(old, "PSFB", 4) ? "" : "is no sprite bank (it does not begin with \"PSFB\")";
        case OutputKind::language: {
            const std::string folded = FoldCase(name);
            const bool other =
                folded == "pal0-c.dat" || folded == "hfx0-0.dat" || folded == "hspr0-0.dat" || LevelName(folded);
            return other ? "is named like another data file of the set, not a language file" : "";
        }
        case OutputKind::objects_csv: {
            const std::size_t skip = Begins(old, kByteOrderMark, sizeof kByteOrderMark) ? sizeof kByteOrderMark : 0;
            const std::string head(old.head.begin() + static_cast<std::ptrdiff_t>(skip), old.head.end());
            const std::string header = kObjectsHeader;
            const bool ours = head.rfind(header + "\n", 0) == 0 || head.rfind(header + "\r\n", 0) == 0 ||
                              (head == header && old.size == skip + header.size());
            return ours ? "" : std::string("does not begin with the line ") + kObjectsHeader;
        }
        case OutputKind::html_page: {
            std::string head = FoldCase(std::string(old.head.begin(), old.head.end()));
            return head.rfind("<!doctype html", 0) == 0 || head.rfind("<html", 0) == 0 ? "" : "is not an HTML page";
        }
        case OutputKind::new_data_set:
            return "is there already";
        case OutputKind::gallery_mark:
            return Begins(old, kGalleryMarkHeader, std::strlen(kGalleryMarkHeader)) ? ""
                                                                                    : "is no list of a gallery's files";
        case OutputKind::piece:
            return Begins(old, kPieceMagic, sizeof kPieceMagic) ? ""
                                                                : "is no piece file (it does not begin with \"BVPC\")";
    }
    return "";
}

}  // namespace brevane::tool
