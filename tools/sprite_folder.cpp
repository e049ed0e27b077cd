/*
 * Turns a folder of numbered PNG files into the bytes of one sprite bank. SpriteFiles asks
 * SpriteNumber about each name and collects the matches in a map ordered by number; PackSprites
 * then decodes those files in that order and encodes them together. Both rely on the map's last
 * key being the largest number, which fixes the size of the bank. Limits are checked before the
 * work they bound, and failures are thrown as ToolError with a path in the message.
 */
#include "sprite_folder.h"

#include "data/file_read.h"
#include "data/fold_case.h"
#include "data/sprite_bank.h"
#include "exchange/format_error.h"
#include "exchange/sprite_picture.h"
#include "known_file.h"
#include "tool_error.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

// A bank larger than a data file may be is refused by the loader; the
// directory alone of a sprite number this large would be.
void GuardLargestNumber(const std::map<long, fs::path>& files) {
    // An empty map has no last entry to look at. The widening comes before the multiplication
    // because long has only 32 bits on some platforms.
    if (!files.empty() &&
        static_cast<std::uint64_t>(files.rbegin()->first) * kSpriteDirectoryEntryBytes > kDataFileMostBytes) {
        throw ToolError(files.rbegin()->second.string() + ": sprite number too large for a bank");
    }
}

// A sprite's width and height are 16-bit numbers in the directory.
void GuardPictureSize(const fs::path& path, const PngPicture& rgba) {
    if (rgba.width > 0xFFFF || rgba.height > 0xFFFF) {
        throw ToolError(path.string() + ": is " + std::to_string(rgba.width) + " x " + std::to_string(rgba.height) +
                        " pixels, a sprite is at most 65535 x 65535");
    }
}

// The most a picture's rows can take: every pixel a byte and a control byte,
// and each row's 0.
std::uint64_t MostRowBytes(const PngPicture& rgba) {
    // A 3 x 2 picture gives 2 * 3 * 2 + 2 = 14. Without the cast, two sides of 65535 would
    // overflow 32 bits.
    return 2 * static_cast<std::uint64_t>(rgba.width) * rgba.height + rgba.height;
}

}  // namespace

long SpriteNumber(const std::string& name) {
    // The shortest match is one digit and ".png", five characters; this also keeps the substr
    // positions below from wrapping.
    if (name.size() < 5) {
        return -1;
    }
    const std::string extension = FoldCase(name.substr(name.size() - 4));
    const std::string digits = name.substr(0, name.size() - 4);
    // Nine digits reach 999999999 at most, which fits a 32-bit long, so stol cannot throw.
    if (extension != ".png" || digits.size() > 9) {
        return -1;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
    }
    return std::stol(digits);
}

std::map<long, fs::path> SpriteFiles(const fs::path& folder) {
    std::map<long, fs::path> files;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        throw ToolError(folder.string() + ": cannot be read: " + error.message());
    }
    for (const auto& entry : entries) {
        const long number = SpriteNumber(entry.path().filename().string());
        if (number < 0) {
            continue;
        }
        // 7.png and 0007.png are both sprite 7. A refused emplace leaves the first entry in place,
        // so files[number] still names the other file.
        if (!files.emplace(number, entry.path()).second) {
            throw ToolError(entry.path().string() + ": sprite " + std::to_string(number) + " is also " +
                            files[number].string());
        }
    }
    GuardLargestNumber(files);
    return files;
}

PackedSprites PackSprites(const std::map<long, fs::path>& files, const Palette& colours, bool nearest) {
    PackedSprites packed;
    // Files 0 and 5 give a count of 6; pictures 1 to 4 stay as default-constructed.
    packed.count = files.empty() ? 0 : static_cast<std::size_t>(files.rbegin()->first) + 1;
    std::vector<SpritePicture> pictures(packed.count);
    // A running upper bound, begun with the header and directory, so that an oversized set stops
    // at the picture that crosses the limit, before later files are read or anything is encoded.
    std::uint64_t most_bytes = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * packed.count;
    for (const auto& [number, path] : files) {
        const std::vector<std::uint8_t> file = ReadInputFile(path);
        PngPicture rgba;
        try {
            rgba = DecodePng(file, PngRead::rgba8);
        } catch (const FormatError& error) {
            // The decoder is given only bytes, so the path is added here.
            throw ToolError(path.string() + ": " + error.what());
        }
        GuardPictureSize(path, rgba);
        pictures[static_cast<std::size_t>(number)] =
            SpriteFromRgba(path.string(), rgba, colours, nearest, packed.nearest_pixels);
        most_bytes += MostRowBytes(rgba);
        if (most_bytes > kDataFileMostBytes) {
            throw ToolError(path.string() + ": the bank would grow past the " + std::to_string(kDataFileMostBytes) +
                            " bytes a data file may hold");
        }
    }
    packed.bytes = EncodeSpriteBank(pictures);
    return packed;
}

}  // namespace brevane::tool
