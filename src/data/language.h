#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_verdict.h"

namespace brevane {

constexpr const char* kLanguagePath = "language\\lang00.dat";
constexpr int kStringTableSize = 5000;

// The language file as read, byte for byte, followed by one zero code unit of
// our own so that a walk along the last string always ends inside the buffer.
// Null while no file is loaded.
extern std::uint16_t* languageText;
extern std::int32_t languageSize;                    // the file's length in bytes
extern std::int32_t stringStarts[kStringTableSize];  // byte offsets at which strings begin
extern std::int32_t stringCount;                     // entries of stringStarts in use

// A language file as its one read found it: when the verdict is loaded, its
// image (the file's bytes and the zero unit of our own behind them) and its
// length in bytes.
struct LanguageRead {
    LoadVerdict verdict;
    std::unique_ptr<std::uint16_t[]> text;
    std::int32_t size = 0;

    // The file's bytes as read, without the zero unit of our own.
    std::vector<std::uint8_t> FileBytes() const;
};

// Reads a language file whole, once. Any content is accepted: only a file
// that cannot be read (or no memory for its image) is not loaded.
LanguageRead ReadLanguage(std::string_view path = kLanguagePath);

// Makes the image of a loaded read the language file (languageText and
// languageSize, the earlier image released) and builds the string table.
void UseLanguage(LanguageRead& read);

// ReadLanguage, then UseLanguage when it loaded; a file that was not loaded
// changes nothing. True when it loaded.
bool LoadLanguage(const char* path = kLanguagePath);

// Fills stringStarts and stringCount from the image. The table stops filling
// when it is full: a file with more than 4999 zero code units keeps its image
// and its first 5000 starts.
void BuildStringIndex();

// The start of string n inside the image; null for n outside 0..4999 and while
// no image is loaded.
const std::uint16_t* GetString(std::int32_t n);

// The language file of these strings: each string's 16-bit code units,
// little-endian, followed by the zero unit that ends it. A string must hold
// no zero unit of its own.
std::vector<std::uint8_t> EncodeLanguage(const std::vector<std::u16string>& strings);

// Releases the image; the table and the size stay as they were.
void FreeLanguage();

}  // namespace brevane
