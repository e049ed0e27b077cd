/*
 * Converts between the sprites of a bank and pictures, by way of cells that hold a palette index
 * or kGapCell. On the way out SpritePictureOf decodes a sprite into cells and RgbaOf colours them.
 * On the way in SpriteFromRgba takes a whole picture and PackSpritePng a PNG row by row, both
 * leaving the choice of cell to a CellFinder. A new bank starts from SpriteBankHead, whose
 * directory SetSpriteEntry then fills in.
 */
#include "exchange/sprite_picture.h"

#include <algorithm>
#include <map>

namespace brevane {

namespace {

// A decoded pixel held back until the picture's width is known, which is only after the last row.
// The column is 64-bit so that the size check can still measure a very wide sprite.
struct Pixel {
    std::int64_t column;
    int row;
    std::uint8_t palette_index;
};

// Packs a colour into one map key, (1, 2, 3) becoming 0x010203. Each part must be at most 255, or
// it would run into its neighbour.
std::uint32_t Key(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

}  // namespace

Expected<SpritePicture, std::string> SpritePictureOf(const SpriteBank& bank, std::uint32_t index,
                                                     std::size_t* bytes_read) {
    std::size_t read = 0;
    const int height = bank.heights[index];
    std::vector<Pixel> drawn;
    // With no pixel drawn this stays -1, so furthest + 1 is 0 and the directory's width decides.
    std::int64_t furthest = -1;
    const SpriteRead result = DecodeSprite(
        bank, index,
        [&](std::int64_t column, int row, std::uint8_t palette_index) {
            drawn.push_back({column, row, palette_index});
            furthest = std::max(furthest, column);
        },
        &read);
    // Set before the checks below, so the caller gets the count for a damaged or too large sprite
    // as well.
    if (bytes_read != nullptr) {
        *bytes_read = read;
    }
    if (result == SpriteRead::damaged) {
        return Unexpected(std::string("is damaged: its rows leave the file"));
    }
    // A directory width of 10 with a pixel drawn at column 14 gives a picture 15 wide, so no drawn
    // pixel falls outside its row.
    const std::int64_t width = std::max<std::int64_t>(bank.widths[index], furthest + 1);
    // Tested in 64 bits and before the cells are allocated. The limit itself is allowed: 8192 x
    // 8192 is exactly kLargestPicture.
    if (width * height > kLargestPicture) {
        return Unexpected("is too large: its picture would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
    }
    SpritePicture picture;
    picture.width = static_cast<int>(width);
    picture.height = height;
    // Cells start as gaps because the decoder reports only drawn pixels; whatever it does not
    // mention stays a gap.
    picture.cells.assign(static_cast<std::size_t>(width * height), kGapCell);
    for (const Pixel& p : drawn) {
        picture.cells[static_cast<std::size_t>(p.row * width + p.column)] = p.palette_index;
    }
    return picture;
}

PngPicture RgbaOf(const SpritePicture& picture, const Palette& colours) {
    PngPicture rgba{picture.width, picture.height, 4, 8, {}};
    // Zero in all four samples is already transparent black, so the loop can pass over gaps.
    rgba.samples.assign(picture.cells.size() * 4, 0);
    for (std::size_t i = 0; i < picture.cells.size(); ++i) {
        if (picture.cells[i] == kGapCell) {
            continue;
        }
        const Colour c = colours.entries[picture.cells[i]];
        rgba.samples[4 * i + 0] = c.r;
        rgba.samples[4 * i + 1] = c.g;
        rgba.samples[4 * i + 2] = c.b;
        rgba.samples[4 * i + 3] = 255;
    }
    return rgba;
}

namespace {

// The cell of each pixel colour, as pack-sprites gives it: a gap for a fully
// transparent pixel, the first palette entry of exactly the colour for an
// opaque one, or with nearest the closest entry. The message of a fault is
// made only when there is one.
class CellFinder {
public:
    CellFinder(const Palette& palette_colours, bool take_nearest) : colours_(palette_colours), nearest_(take_nearest) {
        // Runs downwards so that the lowest entry is written last and wins: if entries 3 and 7
        // share a colour, 7 is stored first and 3 replaces it.
        for (int n = 255; n >= 0; --n) {
            const Colour c = colours_.entries[n];
            entry_of[Key(c.r, c.g, c.b)] = n;
        }
    }

    Expected<int, std::string> Cell(const std::string& file, std::int64_t x, std::int64_t y, unsigned r, unsigned g,
                                    unsigned b, unsigned a, std::uint64_t& nearest_count) {
        // Comes before any look at the colour, so a transparent pixel may carry any colour, even
        // one the palette lacks.
        if (a == 0) {
            return kGapCell;
        }
        const auto where = [&] { return file + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
        if (a != 255) {
            return Unexpected(where() + " is partly transparent (alpha " + std::to_string(a) +
                              "): a pixel is a gap (alpha 0) or opaque (alpha 255)");
        }
        const std::uint32_t key = Key(r, g, b);
        const auto found = entry_of.find(key);
        if (found != entry_of.end()) {
            return found->second;
        }
        if (!nearest_) {
            return Unexpected(where() + " has the colour (" + std::to_string(r) + ", " + std::to_string(g) + ", " +
                              std::to_string(b) + "), which no palette entry has (--nearest takes the closest)");
        }
        // Counted before the lookup in nearest_of, so the total is of pixels, not of distinct
        // colours.
        ++nearest_count;
        const auto known = nearest_of.find(key);
        if (known != nearest_of.end()) {
            return known->second;
        }
        // Squared distance over red, green and blue. A best_distance of -1 means nothing has been
        // compared yet, and the strict < keeps the lower entry on a tie. For (10, 0, 0), an entry
        // (12, 0, 0) is at 4 and (10, 1, 0) at 1, so the second is taken.
        int best = 0;
        long best_distance = -1;
        for (int n = 0; n < 256; ++n) {
            const Colour c = colours_.entries[n];
            const long dr = long{c.r} - long(r), dg = long{c.g} - long(g), db = long{c.b} - long(b);
            const long distance = dr * dr + dg * dg + db * db;
            if (best_distance < 0 || distance < best_distance) {
                best = n;
                best_distance = distance;
            }
        }
        nearest_of[key] = best;
        return best;
    }

private:
    // Held by reference: the palette must outlive the finder and stay unchanged, since entry_of is
    // built from it once.
    const Palette& colours_;
    bool nearest_;
    std::map<std::uint32_t, int> entry_of;    // colour -> first entry of that colour
    std::map<std::uint32_t, int> nearest_of;  // colour -> the closest entry, once found
};

// Writes the low count bytes of value, lowest first, over bytes that must already exist: 0x1234
// with count 2 becomes 34 12. Higher bits are dropped.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

Expected<SpritePicture, std::string> SpriteFromRgba(const std::string& file, const PngPicture& rgba,
                                                    const Palette& colours, bool nearest,
                                                    std::uint64_t& nearest_count) {
    CellFinder finder(colours, nearest);
    SpritePicture picture{
        rgba.width, rgba.height,
        std::vector<int>(static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height))};
    for (std::size_t i = 0; i < picture.cells.size(); ++i) {
        const std::uint16_t* p = &rgba.samples[4 * i];
        const auto width = static_cast<std::size_t>(rgba.width);
        // Cells run row by row, so cell 7 of a picture 5 wide is pixel (2, 1). A width of 0 makes
        // no cells, and the division is never reached.
        const Expected<int, std::string> cell =
            finder.Cell(file, static_cast<std::int64_t>(i % width), static_cast<std::int64_t>(i / width), p[0], p[1],
                        p[2], p[3], nearest_count);
        if (!cell) {
            return Unexpected(cell.error());
        }
        picture.cells[i] = *cell;
    }
    return picture;
}

// Works through the rows in order and stops at the first fault. By then rows and nearest_count may
// already hold what earlier rows added, so a caller that goes on after a fault must discard or
// restore them.
Expected<SpriteRowsFacts, std::string> PackSpritePng(const std::string& file, const std::vector<std::uint8_t>& png,
                                                     const Palette& colours, bool nearest, std::uint64_t& nearest_count,
                                                     std::vector<std::uint8_t>* rows, bool opaque) {
    PngLimits limits;  // a directory entry holds 16-bit sizes; sprites exports no larger picture
    limits.most_pixels = static_cast<std::uint64_t>(kLargestPicture);
    SpriteRowsFacts facts;
    Expected<PngRows, std::string> reader = PngRows::Open(png, PngRead::rgba8, limits);
    if (!reader) {
        return Unexpected(file + ": " + reader.error());
    }
    if (!opaque && !reader->HasTransparency()) {
        return Unexpected(file +
                          ": has no transparency at all (no alpha channel, no tRNS chunk), so every pixel would be "
                          "drawn and none left a gap; save it with its transparency, or give --opaque if the sprite "
                          "is meant to have no gaps");
    }
    facts.width = reader->Width();
    facts.height = reader->Height();
    // One finder serves all rows, so a closest entry found in one row is reused in the next.
    CellFinder finder(colours, nearest);
    // A picture one row high, overwritten for each row of the PNG.
    SpritePicture row{facts.width, 1, std::vector<int>(static_cast<std::size_t>(facts.width))};
    std::vector<std::uint8_t> encoded;
    for (int y = 0; y < facts.height; ++y) {
        const Expected<const std::uint8_t*, std::string> pixels = reader->NextRow();
        if (!pixels) {
            return Unexpected(file + ": " + pixels.error());
        }
        for (int x = 0; x < facts.width; ++x) {
            const std::uint8_t* p = *pixels + 4 * static_cast<std::size_t>(x);
            const Expected<int, std::string> cell = finder.Cell(file, x, y, p[0], p[1], p[2], p[3], nearest_count);
            if (!cell) {
                return Unexpected(cell.error());
            }
            row.cells[static_cast<std::size_t>(x)] = *cell;
        }
        // Rows follow one another with nothing between them, so a picture's
        // rows are its single rows one after the other.
        encoded.clear();
        EncodeSpriteRows(row, encoded);
        // Added up with or without rows, so a caller can learn the encoded size without keeping
        // the bytes.
        facts.row_bytes += encoded.size();
        if (rows != nullptr) {
            rows->insert(rows->end(), encoded.begin(), encoded.end());
        }
    }
    return facts;
}

std::vector<std::uint8_t> SpriteBankHead(std::size_t count) {
    // The vector starts zeroed, which is what makes every directory entry zero.
    std::vector<std::uint8_t> bank(kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * count);
    Put(bank, 0, kSpriteBankMagic, 4);
    Put(bank, 4, static_cast<std::uint32_t>(count), 4);
    return bank;
}

// An entry is width in two bytes, height in two and offset in four. The index must be below the
// count given to SpriteBankHead, and width and height must fit 16 bits, as Put keeps no more.
void SetSpriteEntry(std::vector<std::uint8_t>& bank, std::size_t index, int width, int height, std::size_t offset) {
    const std::size_t entry = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * index;
    Put(bank, entry, static_cast<std::uint32_t>(width), 2);
    Put(bank, entry + 2, static_cast<std::uint32_t>(height), 2);
    Put(bank, entry + 4, static_cast<std::uint32_t>(offset), 4);
}

}  // namespace brevane
