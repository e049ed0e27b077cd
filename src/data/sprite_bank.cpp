/*
 * Reads sprite bank files into memory and builds the bytes of new ones. A read takes the file
 * whole, has SpriteBankProblem check magic and directory size, and only then copies the directory
 * into arrays and the bytes into the image. SpriteBankRead owns that memory until Release passes
 * it on, and FreeSpriteBank gives it back. LoadGraphics fills the palette and the two global
 * banks, which have to exist before anything is loaded into them.
 */
#include "data/sprite_bank.h"

#include <cstring>
#include <new>

#include "data/byte_reader.h"
#include "data/data_file.h"
#include "data/palette.h"
#include "data/sprite_rows.h"

namespace brevane {

SpriteBank* effectSprites = nullptr;
SpriteBank* sprites = nullptr;

namespace {

// Keeps an existing bank object and drops only its contents, so the pointer stays the same across
// repeated loads.
void MakeEmpty(SpriteBank*& bank) {
    if (bank == nullptr) {
        bank = new SpriteBank{};
    } else {
        FreeSpriteBank(bank);
    }
}

std::string MagicText(const std::uint8_t* image) {
    std::string text = "\"";
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = image[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text + "\"";
}

}  // namespace

std::string SpriteBankProblem(const std::uint8_t* image, std::size_t length) {
    if (length < kSpriteBankHeaderBytes) {
        return std::to_string(length) + " bytes, a sprite bank needs at least " +
               std::to_string(kSpriteBankHeaderBytes);
    }
    ByteReader reader(image, length);
    if (reader.U32() != kSpriteBankMagic) {
        return "magic " + MagicText(image) + ", must be \"PSFB\"";
    }
    const std::uint64_t count = reader.U32();
    // Worked out in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass the
    // size test.
    const std::uint64_t needed = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * count;
    if (needed > length) {
        return "directory of " + std::to_string(count) + " sprites needs " + std::to_string(needed) +
               " bytes, the file has " + std::to_string(length);
    }
    return {};
}

namespace {

// Writes value low byte first over bytes already in out, which has to reach at + bytes; it is not
// grown here.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeSpriteBank(const std::vector<SpritePicture>& pictures) {
    const std::size_t count = pictures.size();
    std::vector<std::uint8_t> bytes(kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * count);
    Put(bytes, 0, kSpriteBankMagic, 4);
    Put(bytes, 4, static_cast<std::uint32_t>(count), 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kSpriteBankHeaderBytes + kSpriteDirectoryEntryBytes * i;
        Put(bytes, entry, static_cast<std::uint32_t>(pictures[i].width), 2);
        Put(bytes, entry + 2, static_cast<std::uint32_t>(pictures[i].height), 2);
        // The rows are appended next, so the present size is where they start: with two pictures
        // the first offset is 8 + 2 * 8 = 24. Taken after the encoding it would point past them.
        Put(bytes, entry + 4, static_cast<std::uint32_t>(bytes.size()), 4);
        EncodeSpriteRows(pictures[i], bytes);
    }
    return bytes;
}

GraphicsVerdicts LoadGraphics() {
    if (palette == nullptr) {
        palette = new Palette{};
    } else {
        *palette = Palette{};
    }
    MakeEmpty(effectSprites);
    MakeEmpty(sprites);
    // LoadPalette and LoadSpriteBank, keeping what each read found.
    GraphicsVerdicts verdicts;
    const PaletteRead colours = ReadPalette(kPalettePath);
    verdicts.palette = colours.verdict;
    if (colours.verdict.Loaded()) {
        *palette = colours.colours;
    }
    // Assigning over the bank loses no arrays, because MakeEmpty has emptied it; a refused file
    // leaves it empty.
    const auto load_bank = [](const char* path, SpriteBank* bank) {
        SpriteBankRead read = ReadSpriteBank(path);
        if (read.verdict.Loaded()) {
            *bank = read.Release();
        }
        return read.verdict;
    };
    verdicts.effectSprites = load_bank(kEffectSpritesPath, effectSprites);
    verdicts.sprites = load_bank(kSpritesPath, sprites);
    return verdicts;
}

// Taking the bank through Release leaves other with an empty one, so its destructor can't free
// arrays that now belong here.
SpriteBankRead::SpriteBankRead(SpriteBankRead&& other) noexcept
    : verdict(std::move(other.verdict)), bank(other.Release()) {}

SpriteBankRead::~SpriteBankRead() { FreeSpriteBank(&bank); }

SpriteBank SpriteBankRead::Release() {
    const SpriteBank released = bank;
    bank = SpriteBank{};
    return released;
}

SpriteBankRead ReadSpriteBank(std::string_view path) {
    const DataFile file = ReadDataFile(path);
    SpriteBankRead read;
    // For an empty file the length test answers before the data pointer, which may be null, is
    // followed.
    read.verdict = Judge(file, SpriteBankProblem(file.bytes.data(), file.bytes.size()));
    if (!read.verdict.Loaded()) {
        return read;
    }
    ByteReader reader(file.bytes.data(), file.bytes.size());
    reader.Seek(4);
    const std::uint32_t count = reader.U32();

    // The directory fits in the file, so these are at most a quarter of its size.
    SpriteBank& loaded = read.bank;
    loaded.count = count;
    // A count of 0 still gives non-null arrays, so null below means only that an allocation
    // failed.
    loaded.offsets = new (std::nothrow) std::uint32_t[count];
    loaded.widths = new (std::nothrow) std::uint16_t[count];
    loaded.heights = new (std::nothrow) std::uint16_t[count];
    loaded.image = new (std::nothrow) std::uint8_t[file.bytes.size()];
    if (loaded.offsets == nullptr || loaded.widths == nullptr || loaded.heights == nullptr || loaded.image == nullptr) {
        FreeSpriteBank(&loaded);
        read.verdict.outcome = LoadVerdict::Outcome::unreadable;
        read.verdict.reason = "no memory for the directory of its " + std::to_string(count) + " sprites";
        return read;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        loaded.widths[i] = reader.U16();
        loaded.heights[i] = reader.U16();
        loaded.offsets[i] = reader.U32();
    }
    std::memcpy(loaded.image, file.bytes.data(), file.bytes.size());
    loaded.fileSize = static_cast<std::int32_t>(file.bytes.size());
    return read;
}

bool LoadSpriteBank(const char* path, SpriteBank* bank) {
    if (bank == nullptr) {
        return false;
    }
    SpriteBankRead read = ReadSpriteBank(path);
    if (!read.verdict.Loaded()) {
        return false;
    }
    FreeSpriteBank(bank);
    *bank = read.Release();
    return true;
}

// Resetting the members lets a second call pass without freeing the arrays twice; the bank object
// itself is not deleted.
void FreeSpriteBank(SpriteBank* bank) {
    if (bank == nullptr) {
        return;
    }
    delete[] bank->image;
    delete[] bank->widths;
    delete[] bank->heights;
    delete[] bank->offsets;
    *bank = SpriteBank{};
}

// Both globals keep pointing at their emptied banks, which a later LoadGraphics fills again.
void FreeGraphics() {
    FreeSpriteBank(effectSprites);
    FreeSpriteBank(sprites);
}

}  // namespace brevane
