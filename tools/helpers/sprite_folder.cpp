#include "helpers/sprite_folder.h"

#include "data/file_read.h"
#include "data/sprite_bank.h"
#include "data/utf8_path.h"
#include "exchange/sprite_picture.h"
#include "helpers/known_file.h"
#include "helpers/sprite_numbers.h"
#include "report/doing.h"
#include "report/tool_error.h"
#include "write/file_system.h"

namespace brevane::tool {

namespace fs = std::filesystem;

namespace {

std::string TooLarge(const fs::path& path) {
    return Utf8Text(path) + ": the bank would grow past the " + std::to_string(kDataFileMostBytes) +
           " bytes a data file may hold";
}

// A bank larger than a data file may be is refused by the loader; the
// directory alone of a sprite number this large would be.
void GuardLargestNumber(const std::map<long, fs::path>& files) {
    if (!files.empty() &&
        static_cast<std::uint64_t>(files.rbegin()->first) * kSpriteDirectoryEntryBytes > kDataFileMostBytes) {
        throw ToolError(Utf8Text(files.rbegin()->second) + ": sprite number too large for a bank");
    }
}

// Packs the picture file as the rows of a sprite (onto rows when given, else
// only counting them); its faults named with the file and pixel.
SpriteRowsFacts PackOne(const fs::path& path, const Palette& colours, bool nearest, bool opaque,
                        std::uint64_t& nearest_count, std::vector<std::uint8_t>* rows) {
    const Doing doing(Utf8Text(path));
    return Require(PackSpritePng(Utf8Text(path), ReadInputFile(path), colours, nearest, nearest_count, rows, opaque));
}

}  // namespace

std::map<long, fs::path> SpriteFiles(const fs::path& folder) {
    std::map<long, fs::path> files;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const long number = SpriteNumber(Utf8Text(entries->path().filename()));
        if (number < 0) {
            continue;
        }
        if (!files.emplace(number, entries->path()).second) {
            throw ToolError(Utf8Text(entries->path()) + ": sprite " + std::to_string(number) + " is also " +
                            Utf8Text(files[number]));
        }
    }
    if (error) {
        throw ToolError(Utf8Text(folder) + ": cannot be read: " + Reason(error));
    }
    GuardLargestNumber(files);
    return files;
}

PackedSprites PackSprites(const std::map<long, fs::path>& files, const Palette& colours, bool nearest, bool opaque) {
    PackedSprites packed;
    packed.count = files.empty() ? 0 : static_cast<std::size_t>(files.rbegin()->first) + 1;
    std::uint64_t total = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * std::uint64_t{packed.count};
    for (const auto& [number, path] : files) {
        std::uint64_t ignored = 0;
        total += PackOne(path, colours, nearest, opaque, ignored, nullptr).row_bytes;
        if (total > kDataFileMostBytes) {
            throw ToolError(TooLarge(path));
        }
    }
    packed.bytes = SpriteBankHead(packed.count);
    packed.bytes.reserve(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < packed.count; ++i) {
        const auto file = files.find(static_cast<long>(i));
        const std::size_t offset = packed.bytes.size();
        if (file == files.end()) {
            SetSpriteEntry(packed.bytes, i, 0, 0, offset);  // a missing number is an empty sprite
            continue;
        }
        // A fault now means the file changed since the first pass.
        const SpriteRowsFacts facts =
            PackOne(file->second, colours, nearest, opaque, packed.nearest_pixels, &packed.bytes);
        if (packed.bytes.size() > kDataFileMostBytes) {
            throw ToolError(TooLarge(file->second));
        }
        SetSpriteEntry(packed.bytes, i, facts.width, facts.height, offset);
        packed.numbers.push_back(file->first);
    }
    return packed;
}

}  // namespace brevane::tool
