/*
 * Loads the language file and finds its strings by number. ReadLanguage builds an image of its
 * own, UseLanguage moves it into the shared languageText and has BuildStringIndex note where each
 * string starts, and GetString turns a number into a pointer into that image. Such a pointer is
 * good only until FreeLanguage runs, which UseLanguage also calls before it takes a new image.
 * EncodeLanguage goes the other way, from strings to file bytes.
 */
#include "data/language.h"

#include <cstring>
#include <new>

#include "data/data_file.h"

namespace brevane {

std::uint16_t* languageText = nullptr;
std::int32_t languageSize = 0;
std::int32_t stringStarts[kStringTableSize] = {};
std::int32_t stringCount = 0;

LanguageRead ReadLanguage(std::string_view path) {
    const DataFile file = ReadDataFile(path);
    LanguageRead read;
    read.verdict = Judge(file, "");
    if (!read.verdict.Loaded()) {
        return read;
    }
    // Whole code units for every byte (an odd last byte included), plus the
    // terminating unit of our own.
    const std::size_t units = (file.bytes.size() + 1) / 2 + 1;
    // The trailing () zeroes the units, which gives both the terminator and the missing half of an
    // odd last unit: 5 bytes take (5 + 1) / 2 + 1 = 4 units.
    read.text.reset(new (std::nothrow) std::uint16_t[units]());
    if (read.text == nullptr) {
        read.verdict.outcome = LoadVerdict::Outcome::unreadable;
        read.verdict.reason = "no memory for its " + std::to_string(file.bytes.size()) + " bytes";
        return read;
    }
    if (!file.bytes.empty()) {
        std::memcpy(read.text.get(), file.bytes.data(), file.bytes.size());
    }
    read.size = static_cast<std::int32_t>(file.bytes.size());
    return read;
}

std::vector<std::uint8_t> LanguageRead::FileBytes() const {
    if (text == nullptr) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.get());
    return {bytes, bytes + size};
}

void UseLanguage(LanguageRead& read) {
    if (!read.verdict.Loaded() || read.text == nullptr) {
        return;
    }
    FreeLanguage();
    // Ownership passes to the global here, so read.text is null afterwards and FileBytes on the
    // same read returns nothing.
    languageText = read.text.release();
    languageSize = read.size;
    BuildStringIndex();
}

bool LoadLanguage(const char* path) {
    LanguageRead read = ReadLanguage(path);
    if (!read.verdict.Loaded()) {
        return false;
    }
    UseLanguage(read);
    return true;
}

std::vector<std::uint8_t> EncodeLanguage(const std::vector<std::u16string>& strings) {
    std::vector<std::uint8_t> bytes;
    for (const std::u16string& text : strings) {
        // Runs one step past the last unit to write the terminator: "AB" becomes 41 00 42 00 00
        // 00.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char16_t unit = i < text.size() ? text[i] : u'\0';
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    return bytes;
}

void BuildStringIndex() {
    stringCount = 0;
    std::memset(stringStarts, 0, sizeof stringStarts);
    stringStarts[0] = 0;
    stringCount = 1;
    if (languageText == nullptr) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(languageText);
    for (std::int32_t i = 0; i < languageSize / 2 && stringCount < kStringTableSize; ++i) {
        // Read as two little-endian bytes, whatever the host's byte order.
        if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
            // The next string begins right behind the zero unit: in 41 00 00 00 42 00 the zero is
            // unit 1, so the start is byte 4. A zero that ends the file adds an entry pointing at
            // our own terminator.
            stringStarts[stringCount] = 2 * i + 2;
            ++stringCount;
        }
    }
}

const std::uint16_t* GetString(std::int32_t n) {
    if (languageText == nullptr || n < 0 || n >= kStringTableSize) {
        return nullptr;
    }
    return languageText + stringStarts[n] / 2;
}

void FreeLanguage() {
    delete[] languageText;
    // Null makes a second call harmless and GetString answer null.
    languageText = nullptr;
}

}  // namespace brevane
