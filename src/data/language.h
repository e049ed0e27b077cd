#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Reads the language file whole and builds the string table. Any content is
// accepted; only a file that cannot be read is refused, and changes nothing.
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
