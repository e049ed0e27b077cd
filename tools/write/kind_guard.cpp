/*
 * Decides whether a writer of one kind may replace the file already there, judging by its name,
 * its size and its first bytes. CheckKind first asks Foreign whether the file plainly belongs to
 * something else, then CheckOwn whether it looks like that kind's own output. The Standing's head
 * must have been read to the length GuardHeadBytes gives, or the tests of content see too little.
 * The reasons returned are clauses meant to follow the file's name.
 */
#include "write/kind_guard.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "data/fold_case.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/utf8.h"
#include "edit/piece_file.h"
#include "exchange/level_text.h"

namespace brevane::tool {

namespace {

// A level has many NUL bytes among its first 64 KiB of heights; a text has none.
constexpr std::size_t kTextHeadBytes = 64 * 1024;

constexpr unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LittleMark[2] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BigMark[2] = {0xFE, 0xFF};

bool Begins(const Standing& old, const void* start, std::size_t length) {
    // The length is tested first, so that a short or empty head is not read past its end.
    return old.head.size() >= length && std::memcmp(old.head.data(), start, length) == 0;
}

// The data files of a set, by their names.
enum class DataName { none, palette, sprite_bank, language, level };

// levl, four digits, .dat: the levels of a data set.
bool LevelName(const std::string& folded) {
    // The length test makes the fixed positions below valid: levl0012.dat is 4 + 4 + 4 = 12
    // characters, while levl012.dat has 11 and is turned down.
    if (folded.size() != 12 || folded.rfind("levl", 0) != 0 || folded.substr(8) != ".dat") {
        return false;
    }
    for (std::size_t i = 4; i < 8; ++i) {
        if (folded[i] < '0' || folded[i] > '9') {
            return false;
        }
    }
    return true;
}

// name is compared whole, so it must come without its folder. Folding lets PAL0-C.DAT count as
// pal0-c.dat.
DataName DataNameOf(const std::string& name) {
    const std::string folded = FoldCase(name);
    if (folded == "pal0-c.dat") {
        return DataName::palette;
    }
    if (folded == "hfx0-0.dat" || folded == "hspr0-0.dat") {
        return DataName::sprite_bank;
    }
    if (folded == "lang00.dat") {
        return DataName::language;
    }
    return LevelName(folded) ? DataName::level : DataName::none;
}

DataName OwnName(OutputKind kind) {
    switch (kind) {
        case OutputKind::level:
            return DataName::level;
        case OutputKind::palette:
            return DataName::palette;
        case OutputKind::sprite_bank:
            return DataName::sprite_bank;
        case OutputKind::language:
            return DataName::language;
        default:
            // With no data name of its own, such a kind is refused every file named like a data
            // file, whatever is in it.
            return DataName::none;
    }
}

const char* NameWords(DataName name) {
    switch (name) {
        case DataName::palette:
            return "is named like a data set's palette";
        case DataName::sprite_bank:
            return "is named like a data set's sprite bank";
        case DataName::language:
            return "is named like a data set's language file";
        case DataName::level:
            return "is named like a data set's level";
        case DataName::none:
            break;
    }
    return "";
}

// The words for what kind writes, after "not".
const char* KindNoun(OutputKind kind) {
    switch (kind) {
        case OutputKind::png:
            return "a PNG file";
        case OutputKind::level:
            return "a level file";
        case OutputKind::palette:
            return "a palette file";
        case OutputKind::sprite_bank:
            return "a sprite bank";
        case OutputKind::language:
            return "a language file";
        case OutputKind::objects_csv:
            return "a table of objects";
        case OutputKind::html_page:
            return "an HTML page";
        case OutputKind::new_data_set:
            return "a new data set's file";
        case OutputKind::gallery_mark:
            return "a list of a gallery's files";
        case OutputKind::piece:
            return "a piece file";
    }
    return "";
}

// Writers of text, whose own files are text: for them the text rule says nothing.
bool WritesText(OutputKind kind) {
    return kind == OutputKind::objects_csv || kind == OutputKind::html_page || kind == OutputKind::gallery_mark;
}

// Valid UTF-8 without a NUL byte, as far as the head goes. A sequence the head
// cuts short at its end is no fault when the file goes on past the head.
bool IsText(const Standing& old) {
    const std::string_view head(reinterpret_cast<const char*>(old.head.data()), old.head.size());
    const bool cut = old.size > head.size();
    for (std::size_t at = 0; at < head.size();) {
        if (head[at] == '\0') {
            return false;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(head, at, code);
        if (length == 0) {
            // Say the head is 65536 bytes and ends in E2 82, the start of a three-byte sequence:
            // at is 65534, two bytes remain and E2 has both top bits set, so a longer file still
            // counts as text. At the real end of a file the same bytes mean no text.
            return cut && head.size() - at < 4 && (static_cast<unsigned char>(head[at]) & 0xC0) == 0xC0;
        }
        at += length;
    }
    // An empty head gets here too, so a file with bytes whose head could not be read counts as
    // text and is refused to the writers of binary files.
    return true;
}

// What the file is, when that alone keeps a writer of kind from replacing it.
std::string Foreign(OutputKind kind, const Standing& old, const std::string& name) {
    // The name goes before the content, so even an empty file under a level's name is reported as
    // a level to a writer of PNG files.
    const DataName data_name = DataNameOf(name);
    if (data_name != DataName::none && data_name != OwnName(kind)) {
        return NameWords(data_name);
    }
    // Must precede IsText, to which an empty file would be a text. Even a language file, for which
    // CheckOwn takes any bytes, does not replace an empty one.
    if (old.size == 0) {
        return "is empty";
    }
    if (Begins(old, kPngSignature, sizeof kPngSignature)) {
        return kind == OutputKind::png ? "" : "is a PNG picture";
    }
    // A match with the writer's own signature returns at once, so that the text rule below cannot
    // turn its own file down.
    if (Begins(old, "PSFB", 4)) {
        return kind == OutputKind::sprite_bank ? "" : "is a sprite bank (it begins with \"PSFB\")";
    }
    const bool text_writer = WritesText(kind);
    if (Begins(old, kUtf8Mark, sizeof kUtf8Mark)) {
        return text_writer ? "" : "is a text (it begins with a UTF-8 byte-order mark)";
    }
    // Refused to writers of text as well, unlike the UTF-8 mark.
    if (Begins(old, kUtf16LittleMark, sizeof kUtf16LittleMark) || Begins(old, kUtf16BigMark, sizeof kUtf16BigMark)) {
        return "is a text (it begins with a UTF-16 byte-order mark)";
    }
    if (!text_writer && IsText(old)) {
        return "is a text";
    }
    return "";
}

// Done when the file is of kind's own making, by that kind's rule; else why not.
Expected<void, std::string> CheckOwn(OutputKind kind, const Standing& old, const std::string& name) {
    const auto own = [](bool is, std::string why) {
        return is ? Expected<void, std::string>() : Unexpected(std::move(why));
    };
    switch (kind) {
        case OutputKind::png:
            return own(Begins(old, kPngSignature, sizeof kPngSignature), "is not a PNG file");
        case OutputKind::level:
            // Either is enough: a file named levl0001.dat passes at any size that got past
            // Foreign, while another name needs at least kLevelMinimumBytes.
            return own(DataNameOf(name) == DataName::level || old.size >= kLevelMinimumBytes,
                       "is " + std::to_string(old.size) + " bytes, too short for a level file");
        case OutputKind::palette:
            return own(old.size == kPaletteBytes, "is " + std::to_string(old.size) + " bytes, not a palette file");
        case OutputKind::sprite_bank:
            return own(Begins(old, "PSFB", 4), "is no sprite bank (it does not begin with \"PSFB\")");
        case OutputKind::language:
            return {};  // any bytes are a language file
        case OutputKind::objects_csv: {
            const std::size_t skip = Begins(old, kUtf8Mark, sizeof kUtf8Mark) ? sizeof kUtf8Mark : 0;
            const std::string head(old.head.begin() + static_cast<std::ptrdiff_t>(skip), old.head.end());
            const std::string header = kObjectsHeader;
            // The line end is part of the test, so a header with further columns does not match. A
            // table of the header alone may lack it, but then the size must agree: with the UTF-8
            // mark, 3 plus the header's length.
            const bool ours = head.rfind(header + "\n", 0) == 0 || head.rfind(header + "\r\n", 0) == 0 ||
                              (head == header && old.size == skip + header.size());
            return own(ours, std::string("does not begin with the line ") + kObjectsHeader);
        }
        case OutputKind::html_page: {
            // Case does not count, but the tag must be the very first thing: a byte-order mark or
            // a blank before it fails the test.
            const std::string head = FoldCase(std::string(old.head.begin(), old.head.end()));
            return own(head.rfind("<!doctype html", 0) == 0 || head.rfind("<html", 0) == 0, "is not an HTML page");
        }
        case OutputKind::new_data_set:
            return Unexpected(std::string("is there already"));
        case OutputKind::gallery_mark:
            // strlen leaves out the closing NUL of the header, which the file does not have at
            // that place.
            return own(Begins(old, kGalleryMarkHeader, std::strlen(kGalleryMarkHeader)),
                       "is no list of a gallery's files");
        case OutputKind::piece:
            return own(Begins(old, kPieceMagic, sizeof kPieceMagic),
                       "is no piece file (it does not begin with \"BVPC\")");
    }
    return {};
}

}  // namespace

// A new data set's file is refused merely for being there, so none of its bytes are needed.
std::size_t GuardHeadBytes(OutputKind kind) { return kind == OutputKind::new_data_set ? 0 : kTextHeadBytes; }

Expected<void, std::string> CheckKind(OutputKind kind, const Standing& old, const std::string& name) {
    // Passing over Foreign keeps the answer the same, "is there already", whatever the file holds
    // or is called.
    if (kind == OutputKind::new_data_set) {
        return CheckOwn(kind, old, name);
    }
    const std::string foreign = Foreign(kind, old, name);
    if (!foreign.empty()) {
        // For a level to be written over a picture this gives "is a PNG picture, not a level
        // file". CheckOwn's reasons need no such ending.
        return Unexpected(foreign + ", not " + KindNoun(kind));
    }
    return CheckOwn(kind, old, name);
}

}  // namespace brevane::tool
